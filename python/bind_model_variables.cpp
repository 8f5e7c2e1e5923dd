/*
 * Adds variable creation, removal and lookup to the Python Model class. add_variable checks
 * obj_value with finite and creates the variable through naming_call. Continuous and integer lists
 * go through def_var_lists, which registers four bound shapes per name, all ending in
 * add_var_list. Binary lists fix their bounds at 0.0 and 1.0. Every list docstring comes from
 * var_list_doc.
 */
#include <string>

#include "python/checked_arguments.h"
#include "python/finite_numbers.h"
#include "python/model_bindings.h"
#include "python/naming_call.h"
#include "python/variable_lists.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Variable;
using Model = velquora::Model;

namespace {

// This is the default upper bound for add_variable and for the list forms whose ub is a number.
const double kInf = velquora::kVelquoraInf;

// The docstrings of the variable-list methods differ only in the kind of
// variables and in how each bound is given.
std::string var_list_doc(const char* kind, const char* lb, const char* ub) {
  // A null lb or ub leaves out that parameter's line. For example, binary_var_list passes both as
  // null, so its docstring documents only indicies and name.
  return std::string("Добавляет лист ") + kind +
         " переменных\n\n                :param indicies: список индексов, добавляемых к "
         "начальному имени (или список кортежей)\n" +
         (lb != nullptr ? std::string("                :param lb: ") + lb + "\n" : "") +
         (ub != nullptr ? std::string("                :param ub: ") + ub + "\n" : "") +
         "                :param name: префикс имени каждой добавленной переменной\n          "
         "      :return: список переменных";
}

// Index 0 describes the lower bound and index 1 the upper. kBoundList wording is for list bounds,
// and kBoundValue wording is for one number applied to all variables.
const char* const kBoundList[] = {"список нижних границ", "список верхних границ"};
const char* const kBoundValue[] = {"значение нижней границы (для всех переменных)",
                                   "значение верхней границы (для всех переменных)"};

// The four bound overloads of continuous_var_list or integer_var_list:
// lists, numbers, number and list, list and number.
void def_var_lists(py::class_<PyModel>& cls, const char* name, const char* kind, velquora::variable_type type) {
  using L = const py::list&;
  // pybind11 tries these in definition order: two lists take the first form, two numbers the
  // second, and the mixed forms follow. Each lambda captures type by value, so one helper serves
  // both continuous and integer.
  cls.def(
         name,
         [type](PyModel& model, L indices, L lb, L ub, const Name& prefix) {
           return add_var_list(model, indices, lb, ub, type, prefix);
         },
         py::arg("indicies"), py::arg("lb"), py::arg("ub"), py::arg("name"),
         var_list_doc(kind, kBoundList[0], kBoundList[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, Real lb, Real ub, const Name& prefix) {
            // The number bounds default to 0.0 and kInf. A call giving only indicies and name
            // skips the first form, which needs both lists, and lands here.
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb") = 0.0, py::arg("ub") = kInf, py::arg("name"),
          var_list_doc(kind, kBoundValue[0], kBoundValue[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, Real lb, L ub, const Name& prefix) {
            // This form takes a single lower-bound number, defaulting to 0.0, and a list of upper
            // bounds.
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb") = 0.0, py::arg("ub"), py::arg("name"),
          var_list_doc(kind, kBoundValue[0], kBoundList[1]).c_str())
      .def(
          name,
          [type](PyModel& model, L indices, L lb, Real ub, const Name& prefix) {
            // This form takes a list of lower bounds and a single upper bound, defaulting to kInf.
            return add_var_list(model, indices, lb, ub, type, prefix);
          },
          py::arg("indicies"), py::arg("lb"), py::arg("ub") = kInf, py::arg("name"),
          var_list_doc(kind, kBoundList[0], kBoundValue[1]).c_str());
}

}  // namespace

void bind_model_variables(ModelClass& cls) {
  // With every default, add_variable() creates a continuous variable on [0.0, kInf) with objective
  // coefficient 0.0 and an empty name.
  cls.def(
         "add_variable",
         [](PyModel& model, Real lower_bound, Real upper_bound, double obj_value, velquora::variable_type var_type,
            const Name& var_name) {
           // Only obj_value goes through finite here. The bounds arrive as Real and are passed on
           // as given.
           finite("add_variable", obj_value);
           // naming_call runs the creation and is given the model, both bounds, the type and the
           // name, but not obj_value.
           return naming_call(
               [&] { return model.add_variable(lower_bound, upper_bound, obj_value, var_type, var_name); }, model,
               lower_bound, upper_bound, var_type, var_name);
         },
         py::arg("lower_bound") = 0.0, py::arg("upper_bound") = kInf, py::arg("obj_value") = 0.0,
         py::arg("var_type") = velquora::continuous, py::arg("var_name") = "",
         "Добавляет переменную в модель с заданными параметрами\n\n        :param lower_bound: "
         "нижняя граница переменной\n        :param upper_bound: верхняя граница переменной\n   "
         "     :param obj_value: коэффициент к переменной в целевой функции\n        :param "
         "var_type: тип переменной\n        :param var_name: имя переменной\n        :return: "
         "объект новой переменной")
      .def("remove", py::overload_cast<const Variable&>(&Model::remove), py::arg("var"),
           "Удаляет переменную из модели\n\n        :param var: переменная");
  // The same four overloads are registered under each name, differing only in the docstring word
  // and the variable type passed on.
  def_var_lists(cls, "continuous_var_list", "непрерывных", velquora::continuous);
  def_var_lists(cls, "integer_var_list", "целочисленных", velquora::integer);
  cls.def(
         "binary_var_list",
         [](PyModel& model, const py::list& indices, const Name& prefix) {
           // The bounds are fixed at 0.0 and 1.0, so only indicies and name come from Python.
           return add_var_list(model, indices, 0.0, 1.0, velquora::binary, prefix);
         },
         py::arg("indicies"), py::arg("name"), var_list_doc("бинарных", nullptr, nullptr).c_str())
      .def("get_variable", py::overload_cast<int>(&Model::get_variable, py::const_), py::arg("idx"),
           "Получает переменную модели по индексу\n\n        :param idx: индекс переменной\n     "
           "   :return: объект переменной")
      .def("get_variables_count", &Model::get_variables_count,
           "Получает количество переменных в модели\n\n        :return: количество переменных в "
           "модели")
      .def("get_variable", checked<PyModel>(py::overload_cast<const char*>(&Model::get_variable, py::const_)),
           py::arg("var_name"),
           "Получает переменную из модели по имени\n\n        :param var_name: имя переменной\n  "
           "      :return: объект переменной");
}

}  // namespace velquorapy

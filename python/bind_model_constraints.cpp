/*
 * Registers the constraint methods of the Python Model class: adding single and range constraints
 * from linear or quadratic expressions, adding a prebuilt Constraint, bulk adding from a dict,
 * removal, counting and lookup. Most adds go through naming<PyModel> or naming_call, given the
 * model and the call's arguments. The form comparing two linear expressions first runs check_sum.
 * pybind11 tries same-named overloads in the order they are defined here, so that order decides
 * which overload a call reaches.
 */
#include "python/argument_conversion.h"
#include "python/checked_arguments.h"
#include "python/finite_numbers.h"
#include "python/model_bindings.h"
#include "python/naming_call.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Constraint;
using velquora::LinearExpression;
using velquora::QuadExpression;
using Model = velquora::Model;

namespace {

// This docstring is shared by the linear and quadratic single-sense overloads, whose parameter
// lists match.
const char* const kAddConstraintDoc =
    "Добавляет ограничение в модель с заданными параметрами\n\n        :param expr: выражение для "
    "ограничения\n        :param sense: тип ограничения ( <=, >= , == )\n        :param rhs: "
    "константное значение в правой части ограничения\n        :param constr_name: имя "
    "ограничения\n        :return: объект нового ограничения";
// This docstring is shared by the linear and quadratic range overloads, which take two bounds in
// place of a sense and a rhs.
const char* const kAddRangeConstraintDoc =
    "Добавляет интервальное ограничение в модель с         заданными параметрами, вида lhs <= "
    "expr <= rhs\n\n        :param expr: выражение для ограничения\n        :param lower_bound: "
    "нижняя граница ограничения\n        :param upper_bound: верхняя граница ограничения\n      "
    "  :param constr_name: имя ограничения\n        :return: объект нового ограничения";

// The dictionary readers hold each key and value while they use it: Python
// code run meanwhile (a log callback, a number's conversion) may change the
// dictionary.
void add_constraints(PyModel& model, const py::dict& constraints) {
  // Entries are added in the dict's iteration order, which for a Python dict is insertion order.
  // An empty dict adds nothing.
  for (auto item : constraints) {
    const auto name = py::reinterpret_borrow<py::object>(item.first);
    const auto constraint = py::reinterpret_borrow<py::object>(item.second);
    // The value is converted before the key. cast_item is given the argument name "constraints"
    // and the expected type name for each.
    const Constraint value = cast_item<Constraint>(constraint, "constraints", "Constraint");
    const Name text = cast_item<Name>(name, "constraints", "str");
    // Each entry goes through naming_call with the model and the converted constraint, the same
    // wrapper the two-expression lambda below uses.
    naming_call([&] { model.add_constraint(value, text); }, model, value);
  }
}

}  // namespace

// Each Python name is defined several times here, and pybind11 merges those definitions into one
// overloaded method that picks by argument types.
void bind_model_constraints(ModelClass& cls) {
  // The double-rhs forms are defined before the form whose rhs is a LinearExpression, so a Python
  // number as rhs is tried against them first. The linear form is tried ahead of the quadratic
  // one.
  cls.def("add_constraint",
          naming<PyModel>(py::overload_cast<const LinearExpression&, velquora::constraint_sense, double, const char*>(
              &Model::add_constraint)),
          py::arg("expr"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"), kAddConstraintDoc)
      .def("add_constraint",
           naming<PyModel>(py::overload_cast<const QuadExpression&, velquora::constraint_sense, double, const char*>(
               &Model::add_constraint)),
           py::arg("expr"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"), kAddConstraintDoc)
      .def(
          "add_constraint",
          [](PyModel& model, const LinearExpression& lhs, velquora::constraint_sense sense, const LinearExpression& rhs,
             const Name& constr_name) {
            // check_sum gets the operation name and -1.0, the same factor the comparison operators
            // in the quadratic bindings pass to checked_sum_op. It runs before the model is
            // touched.
            check_sum("add_constraint", lhs, rhs, -1.0);
            // naming_call runs the lambda and is also given the model and all four arguments. The
            // new constraint it returns goes back to Python.
            return naming_call([&] { return model.add_constraint(lhs, sense, rhs, constr_name); }, model, lhs, sense,
                               rhs, constr_name);
          },
          py::arg("lhs"), py::arg("sense"), py::arg("rhs"), py::arg("constr_name"),
          "Добавляет ограничение в модель с заданными параметрами\n\n        :param lhs: "
          "выражение для ограничения (левая часть)\n        :param sense: переменная знака "
          "ограничения ( <=, >= , == )\n        :param rhs: константное значение в правой части "
          "ограничения\n        :param constr_name: имя ограничения\n        :return: объект "
          "нового ограничения")
      .def("add_constraint",
           naming<PyModel>(
               py::overload_cast<const LinearExpression&, double, double, const char*>(&Model::add_constraint)),
           py::arg("expr"), py::arg("lower_bound"), py::arg("upper_bound"), py::arg("constr_name"),
           kAddRangeConstraintDoc)
      .def("add_constraint",
           naming<PyModel>(
               py::overload_cast<const QuadExpression&, double, double, const char*>(&Model::add_constraint)),
           py::arg("expr"), py::arg("lower_bound"), py::arg("upper_bound"), py::arg("constr_name"),
           kAddRangeConstraintDoc)
      .def("add_constraint", naming<PyModel>(py::overload_cast<const Constraint&, const char*>(&Model::add_constraint)),
           py::arg("constr"), py::arg("constr_name"),
           "Добавляет уже существующее ограничение в модель\n\n        :param constr: выражение "
           "для ограничения\n        :param constr_name: имя ограничения\n        :return: объект "
           "нового ограничения")
      .def("remove", py::overload_cast<const Constraint&>(&Model::remove), py::arg("constr"),
           "Удаляет ограничение из модели\n\n        :param constr: ограничение")
      .def("add_constraints", &add_constraints, py::arg("constraints"),
           "Добавляет ограничения в модель\n\n        :param constraints: объект "
           "dictionary(name -> constraint)")
      .def("get_constraint", py::overload_cast<int>(&Model::get_constraint, py::const_), py::arg("idx"),
           "Получает ограничение из модели по индексу\n\n        :param idx: индекс "
           "ограничения\n        :return: объект ограничения")
      .def("get_constraints_count", &Model::get_constraints_count,
           "Получает количество ограничений в модели        :return: количество ограничений в "
           "модели")
      .def("get_constraint", checked<PyModel>(py::overload_cast<const char*>(&Model::get_constraint, py::const_)),
           py::arg("constr_name"),
           "Получает ограничение из модели по имени\n\n        :param constr_name: имя "
           "ограничения\n        :return: объект ограничения");
}

}  // namespace velquorapy

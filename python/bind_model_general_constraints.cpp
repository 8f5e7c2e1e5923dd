/*
 * Adds general constraints to the Python Model class. It covers counting, lookup by index or name,
 * adding from a general, quadratic or linear expression together with a variable, adding a
 * prebuilt GeneralConstraint, and removal. Lookup by name and the three expression-and-variable
 * adds are wrapped in checked<PyModel>. Lookup by index, the prebuilt add, removal and the count
 * bind the Model members directly.
 */
#include "python/checked_arguments.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::GeneralConstraint;
using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;
using Model = velquora::Model;

// This remove shares its Python name with the remove overloads for constraints and variables
// defined by the other helpers. pybind11 tells them apart by argument type, and this one takes a
// GeneralConstraint.
void bind_model_general_constraints(ModelClass& cls) {
  // The index overload of get_general_constraint is defined before the name overload. The
  // expression overloads are defined in the order general, quadratic, linear, and pybind11 tries
  // them in that order. An argument that more than one of these types could accept therefore
  // reaches the earliest one.
  cls.def("get_general_constraints_count", &Model::get_general_constraints_count,
          "Получает количество общих ограничений в модели      :return: количество общих "
          "ограничений в модели")
      .def("get_general_constraint", py::overload_cast<int>(&Model::get_general_constraint, py::const_), py::arg("idx"),
           "Получает общее ограничение из модели по индексу\n\n        :param idx: индекс "
           "ограничения\n        :return: объект ограничения")
      .def("get_general_constraint",
           checked<PyModel>(py::overload_cast<const char*>(&Model::get_general_constraint, py::const_)),
           py::arg("constr_name"),
           "Получает общее ограничение из модели по имени\n\n        :param constr_name: имя "
           "ограничения\n        :return: объект ограничения")
      .def("add_general_constraint",
           checked<PyModel>(py::overload_cast<const GeneralExpression&, const Variable&, const char*>(
               &Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет общее ограничение\n\n        :param expr: общее выражение\n        :param "
           "var: переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint",
           checked<PyModel>(
               py::overload_cast<const QuadExpression&, const Variable&, const char*>(&Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет ограничение\n\n        :param expr: квадратичное выражение\n        :param "
           "var: переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint",
           checked<PyModel>(py::overload_cast<const LinearExpression&, const Variable&, const char*>(
               &Model::add_general_constraint)),
           py::arg("expr"), py::arg("var"), py::arg("name"),
           "Добавляет ограничение\n\n        :param expr: линейное выражение\n        :param var: "
           "переменная\n        :param name: имя ограничения\n        :return: объект "
           "ограничения")
      .def("add_general_constraint", py::overload_cast<const GeneralConstraint&>(&Model::add_general_constraint),
           py::arg("gen_constr"),
           "Добавляет общее ограничение\n\n        :param gen_constr: общее ограничение\n        "
           ":return: объект ограничения")
      .def("remove", py::overload_cast<const GeneralConstraint&>(&Model::remove), py::arg("constr"),
           "Удаляет общее ограничение из модели\n\n        :param constr: общее ограничение");
}

}  // namespace velquorapy

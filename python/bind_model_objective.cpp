/*
 * Adds objective methods to the Python Model class: getting and setting the sense, setting the
 * constant offset, and setting or getting the objective expression. Only the offset passes through
 * finite. A bare variable is turned into a linear expression before it reaches
 * Model::set_objective.
 */
#include "python/checked_arguments.h"
#include "python/finite_numbers.h"
#include "python/model_bindings.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;
using Model = velquora::Model;

namespace {

// This docstring is shared by the linear and quadratic set_objective overloads.
const char* const kSetObjectiveDoc =
    "Задаёт выражение целевой функции и тип оптимизации\n\n        :param expr: выражение\n      "
    "  :param sense: тип оптимизации";

}  // namespace

void bind_model_objective(ModelClass& cls) {
  // set_objective_offset passes the offset through finite, labelled with the method name, and
  // stores the value finite returns.
  cls.def("set_objective_sense", &Model::set_objective_sense, py::arg("constr_name"),
          "Задаёт тип оптимизации целевой функции - максимизация или минимизация\n\n        "
          ":param sense: тип оптимизации")
      .def("get_objective_sense", &Model::get_objective_sense,
           "Получает тип оптимизации целевой функции\n\n        :return: тип оптимизации")
      .def(
          "set_objective_offset",
          [](PyModel& model, double offset) { model.set_objective_offset(finite("set_objective_offset", offset)); },
          py::arg("offset"),
          "Задаёт константу в выражении целевой функции\n\n        :param offset: значение "
          "константы")
      .def(
          "set_objective",
          [](PyModel& model, const Variable& var, velquora::objective_sense sense) {
            // A bare variable becomes a one-term LinearExpression with coefficient 1.0. For
            // example, set_objective(x, sense) makes the objective 1.0·x. This form is defined
            // ahead of the expression forms, so a Variable is tried here first.
            model.set_objective(LinearExpression(var, 1.0), sense);
          },
          py::arg("var"), py::arg("sense"),
          "Задаёт переменную для оптимизации и тип\n\n        :param var: переменная\n        "
          ":param sense: тип оптимизации")
      .def("set_objective",
           py::overload_cast<const LinearExpression&, velquora::objective_sense>(&Model::set_objective),
           py::arg("expr"), py::arg("sense"), kSetObjectiveDoc)
      .def("set_objective", py::overload_cast<const QuadExpression&, velquora::objective_sense>(&Model::set_objective),
           py::arg("expr"), py::arg("sense"), kSetObjectiveDoc)
      .def("get_objective", &Model::get_objective,
           "Получает выражение целевой функции\n\n        :return: объект выражения");
}

}  // namespace velquorapy

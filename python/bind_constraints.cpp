/*
 * Binds Constraint and GeneralConstraint as Python value classes with constructors, repr, name
 * accessors, the other accessors, removal and Russian docstrings. Neither type can be converted to
 * bool, so a comparison that builds a constraint cannot be used as a truth value by mistake. Some
 * members are wrapped by checked or naming; the rest are bound as the member functions themselves.
 */
#include <string>

#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/naming_call.h"
#include "python/repr_text.h"
#include "python/value_holder.h"
#include "velquora/client/client.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Constraint;
using velquora::GeneralConstraint;

namespace {

// A comparison builds a constraint, so Python's chained 1 <= x <= 2 would
// keep only x <= 2, and ==, in and index() would answer by a constraint's
// truth: refuse to give it one.
[[noreturn]] void throw_truth_value(const char* type) {
  // pybind11 turns py::type_error into Python's TypeError. The text points to add_constraint for
  // two-sided bounds and to `is` for comparing variables.
  throw py::type_error(std::string("the truth value of a ") + type +
                       " is undefined; for lb <= expr <= ub use Model.add_constraint(expr, lb, ub, "
                       "name), and compare variables with 'is'");
}

}  // namespace

// Registers Constraint on the module; it must run before Python code creates or receives a
// Constraint.
void bind_constraint(py::module_& module) {
  // Because __bool__ always throws, both `if c:` and the chained form `1 <= x <= 2` raise, since
  // the chain needs the truth of its first comparison. get_name and the three setters for bounds
  // and range go through checked, set_name through naming, and the other getters and remove are
  // bound directly.
  ValueClass<Constraint>(module, "Constraint",
                         "Работа с линейными ограничениями у модели, \n\n    позволяет работать с "
                         "выражением и границами, а также удалять его")
      .def(py::init([](const velquora::LinearExpression& expr, velquora::constraint_sense sense, Real rhs) {
        // pybind11 converts the Python arguments to an expression, a sense and a Real before this
        // lambda runs.
        return Constraint(expr, sense, rhs);
      }))
      .def("__repr__", [](const Constraint& constraint) { return repr_text(constraint, "Constraint"); })
      .def("__bool__", [](const Constraint&) -> bool { throw_truth_value("Constraint"); })
      .def("get_name", checked<Constraint>(&Constraint::get_name),
           "Получает имя ограничения\n\n        :return: имя ограничения")
      .def("set_name", naming<Constraint>(&Constraint::set_name), py::arg("constr_name"),
           "Задаёт имя ограничения\n\n        :param constr_name: имя ограничения")
      .def("get_linear_expression", &Constraint::get_linear_expression,
           "Линейная часть выражения, связанного с ограничением\n\n        :return: линейная часть "
           "выражения, связанного с ограничением")
      .def("get_quad_expression", &Constraint::get_quad_expression,
           "Квадратичная часть выражения, связанного с ограничением\n\n        :return: "
           "квадратичная часть выражения, связанного с ограничением")
      .def("set_upper_bound", checked<Constraint>(&Constraint::set_upper_bound), py::arg("upper_bound"),
           "Задает верхнюю границу ограничения\n\n        :param upper_bound: новая верхняя "
           "граница ограничения")
      .def("get_upper_bound", &Constraint::get_upper_bound,
           "Получает верхнюю границу ограничения\n\n        :return: верхнюю границу ограничения")
      .def("set_lower_bound", checked<Constraint>(&Constraint::set_lower_bound), py::arg("lower_bound"),
           "Задаёт нижнюю границу ограничения\n\n        :param lower_bound: новая нижняя граница "
           "ограничения")
      .def("get_lower_bound", &Constraint::get_lower_bound,
           "Получает нижнюю границу ограничения\n\n        :return: нижнюю границу ограничения")
      .def("get_range", &Constraint::get_range,
           "Получает интервал ограничения: upper_bound - lower_bound\n\n        :return: "
           "upper_bound - lower_bound")
      .def("set_range", checked<Constraint>(&Constraint::set_range), py::arg("range"),
           "Задаёт интервал ограничения: lower_bound <= expression <= lower_bound + range\n\n    "
           "    :param range: интервал для ограничения")
      .def("remove", &Constraint::remove,
           "Помечает ограничение как удаленное. Такое ограничение будет исключено из расчетов");
}

// Registers GeneralConstraint, which ties a general expression to a variable instead of carrying
// bounds.
void bind_general_constraint(py::module_& module) {
  // Same pattern as Constraint, except that set_name also goes through checked, and the only
  // accessors are for the expression and the variable.
  ValueClass<GeneralConstraint>(module, "GeneralConstraint", "Работа с нелинейными ограничениями у модели")
      .def(py::init([](const velquora::GeneralExpression& expr, const velquora::Variable& var, const Name& name) {
        // The expression, variable and name are passed on as given; this lambda checks nothing
        // itself.
        return GeneralConstraint(expr, var, name);
      }))
      .def("__repr__", [](const GeneralConstraint& constraint) { return repr_text(constraint, "GeneralConstraint"); })
      .def("__bool__", [](const GeneralConstraint&) -> bool { throw_truth_value("GeneralConstraint"); })
      .def("get_name", checked<GeneralConstraint>(&GeneralConstraint::get_name),
           "Получает имя ограничения\n\n        :return: имя ограничения")
      .def("set_name", checked<GeneralConstraint>(&GeneralConstraint::set_name), py::arg("constr_name"),
           "Задаёт имя ограничения\n\n        :param constr_name: имя ограничения")
      .def("get_expression", &GeneralConstraint::get_expression,
           "Выражение, связанное с ограничением\n\n        :return: выражение, связанное с "
           "ограничением")
      .def("get_variable", &GeneralConstraint::get_variable,
           "Пеерменная, связанная с ограничением\n\n        :return: переменная, связанная с "
           "ограничением")
      .def("remove", &GeneralConstraint::remove,
           "Помечает ограничение как удаленное. Такое ограничение будет исключено из расчетов");
}

}  // namespace velquorapy

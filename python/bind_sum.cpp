#include <optional>
#include <string>

#include "python/argument_conversion.h"
#include "python/bindings.h"
#include "python/finite_numbers.h"
#include "python/value_holder.h"
#include "velquora/client/client.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;

namespace {

// Linear items and numbers go into one linear accumulator, quadratic ones
// into one quadratic, general ones into one plus node; the result is the
// narrowest class that holds them all. Items of other kinds are refused.
// The quadratic and general accumulators are made only when needed: most
// sums are linear, and every library object costs a call. What the sum
// holds is checked once, at the end.
py::object sum(const py::iterable& items) {
  LinearExpression linear(0.0);
  std::optional<QuadExpression> quad;
  std::optional<GeneralExpression> general;
  for (py::handle item : items) {
    if (const Variable* variable = value_if<Variable>(item)) {
      linear += *variable;
    } else if (const LinearExpression* expression = value_if<LinearExpression>(item)) {
      linear += *expression;
    } else if (std::optional<double> number = number_as_double(item)) {
      linear += *number;
    } else if (py::isinstance<QuadExpression>(item)) {
      if (!quad) quad.emplace();
      *quad += item.cast<const QuadExpression&>();
    } else if (py::isinstance<GeneralExpression>(item)) {
      if (!general) general.emplace();
      *general += item.cast<const GeneralExpression&>();
    } else if (PyLong_Check(item.ptr())) {
      // An int beyond 64 bits; one beyond a double raises OverflowError.
      const double number = PyLong_AsDouble(item.ptr());
      if (number == -1.0 && PyErr_Occurred()) throw py::error_already_set();
      linear += number;
    } else {
      // Nested lists, None, constraints and the like would vanish silently.
      throw py::type_error(std::string("sum: an item of type '") + Py_TYPE(item.ptr())->tp_name +
                           "' is not a number, a variable or an expression");
    }
  }
  const auto checked = [](auto result) {
    check_finite("sum", result);
    return py::cast(std::move(result));
  };
  if (general) {
    check_finite("sum", linear);
    if (quad) check_finite("sum", *quad);
    return py::cast((*general + quad.value_or(QuadExpression())) + linear);
  }
  if (!quad) return checked(std::move(linear));
  if (quad->get_terms_count() == 0) return checked(linear + quad->get_linear_part());
  return checked(*quad + linear);
}

}  // namespace

void bind_sum(py::module_& module) {
  module.def("sum", &sum, py::arg("iterable"),
             "Суммирует переменные и/или линейные выражения\n                   :return: объект "
             "выражения");
}

}  // namespace velquorapy

#pragma once

// Python operators of the four operand classes. Every registration carries
// the operator flag, so an operand of no registered kind gives NotImplemented
// and Python tries the reflected method of the other operand. The operand
// classes also set __array_ufunc__ to None: a NumPy array or scalar on the
// left then defers to these operators instead of broadcasting over them.

#include <pybind11/operators.h>
#include <pybind11/pybind11.h>

#include <functional>

#include "python/math_functions.h"
#include "python/number_operands.h"
#include "python/value_holder.h"

namespace velquorapy {

// The operand classes, named as the operator tables name them.
using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;
using velquora::Variable;

// a op b for two operands whose numbers it stores, checked first
// (finite_numbers.h): mult times b's numbers join a's, 1 for a sum and -1
// for a difference or a comparison, which moves b to the left. A is not
// const for an operation in place.
template <class A, class B, class Op>
auto checked_sum_op(const char* operation, double mult, Op op) {
  return [operation, mult, op](A& a, const B& b) {
    check_sum(operation, a, b, mult);
    return op(a, b);
  };
}
inline constexpr auto add_in_place = [](auto& a, const auto& b) { return a += b; };
inline constexpr auto subtract_in_place = [](auto& a, const auto& b) { return a -= b; };

// Row groups that the expression classes share, each in table order.

// e += x, e -= x, e *= x, e /= x in place.
template <typename Expression>
void def_in_place_with_number(ValueClass<Expression>& cls) {
  namespace py = pybind11;
  cls.def(py::self += Coefficient())
      .def(py::self -= Coefficient())
      .def(py::self *= Coefficient())
      .def(py::self /= Coefficient());
}

// e - f, e - x, x - e, -e.
template <typename Expression>
void def_differences(ValueClass<Expression>& cls) {
  namespace py = pybind11;
  cls.def("__sub__", checked_sum_op<const Expression, Expression>("operator -", -1.0, std::minus<>()),
          py::is_operator())
      .def(py::self - Coefficient())
      .def(Coefficient() - py::self)
      .def(-py::self);
}

// e * x, x * e, e / x.
template <typename Expression>
void def_scaling(ValueClass<Expression>& cls) {
  namespace py = pybind11;
  cls.def(py::self * Coefficient()).def(Coefficient() * py::self).def(py::self / Coefficient());
}

// e <= x, e >= x, e == x.
template <typename Expression>
void def_number_comparisons(ValueClass<Expression>& cls) {
  namespace py = pybind11;
  cls.def(py::self <= Real()).def(py::self >= Real()).def(py::self == Real());
}

// Registers name for each of Others, in order, as GE(self) op other, GE
// being lift.
template <typename Op, typename... Others, typename Self>
void def_lifted(ValueClass<Self>& cls, const char* name) {
  (cls.def(
       name, [](const Self& self, const Others& other) { return Op()(lift(self), other); }, pybind11::is_operator()),
   ...);
}

// a != b for every b with which a == b makes a constraint: Python would
// negate the truth of that constraint, which has none. Other operands keep
// Python's answer.
template <typename Operand>
void def_not_equal(ValueClass<Operand>& cls) {
  namespace py = pybind11;
  cls.def(
      "__ne__",
      [](py::object self, py::object other) {
        py::object equal = self.attr("__eq__")(other);
        if (equal.is(py::reinterpret_borrow<py::object>(Py_NotImplemented))) return equal;
        throw py::type_error(
            "'!=' is not a constraint: constraints are made with ==, <= and >=, and variables are compared "
            "with 'is not'");
      },
      py::is_operator());
}

// base ** n (math_functions.h); a square is a product, whose coefficients
// may overflow.
inline PowerResult checked_power(const LinearExpression& base, const QuadExpression& quad, int n) {
  PowerResult result = power(base, quad, n);
  if (const auto* square = std::get_if<QuadExpression>(&result)) check_finite("operator **", *square);
  return result;
}

void bind_variable_operators(ValueClass<velquora::Variable>& cls);
void bind_linear_operators(ValueClass<velquora::LinearExpression>& cls);
void bind_quad_operators(ValueClass<velquora::QuadExpression>& cls);
void bind_general_operators(ValueClass<velquora::GeneralExpression>& cls);

}  // namespace velquorapy

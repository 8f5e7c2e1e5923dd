#pragma once

// The number operands of the value classes' operators. A Coefficient, the
// operand of +, -, * and / and of their in-place forms, ends up as a
// coefficient or a constant: each of these operators first checks what it
// would store (finite_numbers.h). A Real, the operand of <=, >= and ==, is a
// bound. Both then use the client API's operator with the double; the
// binding library's own self placeholder keeps its operators.

#include <type_traits>

#include <pybind11/operators.h>
#include <pybind11/pybind11.h>

#include "python/checked_arguments.h"
#include "python/finite_numbers.h"

namespace velquorapy {

struct Coefficient {
  double value = 0.0;
};

template <class T>
using value_operand = std::enable_if_t<!std::is_same_v<std::decay_t<T>, pybind11::detail::self_t>>;

template <class L, class = value_operand<L>>
auto operator+(const L& l, Coefficient r) -> decltype(l + r.value) {
  check_shift("operator +", l, r.value);
  return l + r.value;
}
template <class L, class = value_operand<L>>
auto operator-(const L& l, Coefficient r) -> decltype(l - r.value) {
  check_shift("operator -", l, -r.value);
  return l - r.value;
}
template <class L, class = value_operand<L>>
auto operator*(const L& l, Coefficient r) -> decltype(l * r.value) {
  check_scale("operator *", l, r.value);
  return l * r.value;
}
template <class L, class = value_operand<L>>
auto operator/(const L& l, Coefficient r) -> decltype(l / r.value) {
  check_divide("operator /", l, r.value);
  return l / r.value;
}
template <class R, class = value_operand<R>>
auto operator+(Coefficient l, const R& r) -> decltype(l.value + r) {
  check_shift("operator +", r, l.value);
  return l.value + r;
}
// d - x negates x, then adds d.
template <class R, class = value_operand<R>>
auto operator-(Coefficient l, const R& r) -> decltype(l.value - r) {
  check_shift("operator -", r, -l.value);
  return l.value - r;
}
template <class R, class = value_operand<R>>
auto operator*(Coefficient l, const R& r) -> decltype(l.value * r) {
  check_scale("operator *", r, l.value);
  return l.value * r;
}
// d / x: d becomes a node of its own.
template <class R, class = value_operand<R>>
auto operator/(Coefficient l, const R& r) -> decltype(l.value / r) {
  return finite("operator /", l.value) / r;
}
template <class L, class = value_operand<L>>
auto operator+=(L& l, Coefficient r) -> decltype(l += r.value) {
  check_shift("operator +=", l, r.value);
  return l += r.value;
}
template <class L, class = value_operand<L>>
auto operator-=(L& l, Coefficient r) -> decltype(l -= r.value) {
  check_shift("operator -=", l, -r.value);
  return l -= r.value;
}
template <class L, class = value_operand<L>>
auto operator*=(L& l, Coefficient r) -> decltype(l *= r.value) {
  check_scale("operator *=", l, r.value);
  return l *= r.value;
}
template <class L, class = value_operand<L>>
auto operator/=(L& l, Coefficient r) -> decltype(l /= r.value) {
  check_divide("operator /=", l, r.value);
  return l /= r.value;
}
template <class L, class = value_operand<L>>
auto operator<=(const L& l, Real r) -> decltype(l <= r.value) {
  check_bound("operator <=", l, r.value);
  return l <= r.value;
}
template <class L, class = value_operand<L>>
auto operator>=(const L& l, Real r) -> decltype(l >= r.value) {
  check_bound("operator >=", l, r.value);
  return l >= r.value;
}
template <class L, class = value_operand<L>>
auto operator==(const L& l, Real r) -> decltype(l == r.value) {
  check_bound("operator ==", l, r.value);
  return l == r.value;
}

}  // namespace velquorapy

namespace pybind11::detail {

// Any float; the operators check it with what they make of it.
template <>
struct type_caster<velquorapy::Coefficient> {
  PYBIND11_TYPE_CASTER(velquorapy::Coefficient, const_name("float"));
  bool load(handle src, bool convert) {
    make_caster<double> number;
    if (!number.load(src, convert)) return false;
    value.value = static_cast<double>(number);
    return true;
  }
  static handle cast(velquorapy::Coefficient src, return_value_policy, handle) { return PyFloat_FromDouble(src.value); }
};

}  // namespace pybind11::detail

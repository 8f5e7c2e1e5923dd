#pragma once

// Arithmetic on variables, the products that make quadratic expressions,
// linear expressions mixed with quadratic and general ones, and the
// comparisons, which build constraint objects and never compare values.
// Every result shares nothing with its operands; no operand changes.

#include "velquora/client/constraint.h"
#include "velquora/client/expression_operators.h"
#include "velquora/client/general_expression.h"
#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/variable.h"

namespace velquora {

// Variables.

inline LinearExpression operator+(const Variable& v, double d) {
  LinearExpression result(v, 1.0);
  result.set_constant(d);
  return result;
}
inline LinearExpression operator+(double d, const Variable& v) { return v + d; }
inline LinearExpression operator+(const Variable& v, const Variable& w) {
  LinearExpression result(v, 1.0);
  result.add_term(w, 1.0);
  return result;
}
inline LinearExpression operator-(const Variable& v, double d) { return v + -d; }
inline LinearExpression operator-(double d, const Variable& v) {
  LinearExpression result(v, -1.0);
  result.set_constant(d);
  return result;
}
inline LinearExpression operator-(const Variable& v) { return 0.0 - v; }
inline LinearExpression operator-(const Variable& v, const Variable& w) {
  LinearExpression result(v, 1.0);
  result.add_term(w, -1.0);
  return result;
}
inline LinearExpression operator*(const Variable& v, double d) { return LinearExpression(v, d); }
inline LinearExpression operator*(double d, const Variable& v) { return LinearExpression(v, d); }
inline LinearExpression operator/(const Variable& v, double d) { return LinearExpression(v, 1.0 / d); }

// Products.

namespace client_detail {

// A product keeps the linear operands' terms and constants only: one with
// quadratic terms would lose them, so it is refused.
inline void require_no_quadratic_part(const LinearExpression& e) {
  if (!e.get_quad_part().empty()) throw velquora_exception(-1, client_text::kProductOfQuadratic);
}

}  // namespace client_detail

// e times v times factor: the terms (v, x) of e's terms x, and e's constant
// times v.
inline QuadExpression multiply_by_variable(const LinearExpression& e, const Variable& v, double factor) {
  client_detail::require_no_quadratic_part(e);
  QuadExpression result;
  for (int i = 0; i < e.get_terms_count(); ++i) {
    const double coeff = e.get_term_coeff(i) * factor;
    if (!(coeff == 0.0)) result.add_term(v, e.get_term_variable(i), coeff);
  }
  const double constant = e.get_constant() * factor;
  if (!(constant == 0.0)) result.add_expression(LinearExpression(v, constant), 1.0);
  return result;
}

inline QuadExpression operator*(const Variable& v, const Variable& w) { return QuadExpression(v, w, 1.0); }
inline QuadExpression operator*(const LinearExpression& e, const Variable& v) {
  return multiply_by_variable(e, v, 1.0);
}
inline QuadExpression operator*(const Variable& v, const LinearExpression& e) { return e * v; }

// (terms of e + a) (terms of f + b): the products of the terms, then a times
// f's terms, b times e's terms and a times b.
inline QuadExpression operator*(const LinearExpression& e, const LinearExpression& f) {
  client_detail::require_no_quadratic_part(e);
  client_detail::require_no_quadratic_part(f);
  QuadExpression result;
  const double a = e.get_constant();
  const double b = f.get_constant();
  for (int i = 0; i < e.get_terms_count(); ++i) {
    const double c = e.get_term_coeff(i);
    if (c == 0.0) continue;
    const Variable x = e.get_term_variable(i);
    for (int j = 0; j < f.get_terms_count(); ++j) {
      const double product = c * f.get_term_coeff(j);
      if (!(product == 0.0)) result.add_term(x, f.get_term_variable(j), product);
    }
  }
  // Adds `scale` times the terms of `terms` to the linear part.
  const auto add_scaled_terms = [&result](const LinearExpression& terms, double scale) {
    for (int i = 0; i < terms.get_terms_count(); ++i) {
      const double coeff = scale * terms.get_term_coeff(i);
      if (!(coeff == 0.0)) result.add_expression(LinearExpression(terms.get_term_variable(i), coeff), 1.0);
    }
  };
  if (!(a == 0.0)) add_scaled_terms(f, a);
  if (!(b == 0.0)) add_scaled_terms(e, b);
  if (!(a == 0.0) && !(b == 0.0)) result.add_expression(LinearExpression(a * b), 1.0);
  return result;
}

// A linear expression with a quadratic one: q's quadratic terms join the
// quadratic part of a copy of e, its linear part and constant the linear part.

inline LinearExpression operator+(const LinearExpression& e, const QuadExpression& q) {
  LinearExpression result = e.copy();
  result.get_quad_part() += q;
  return result;
}
inline LinearExpression operator-(const LinearExpression& e, const QuadExpression& q) {
  LinearExpression result = e.copy();
  result.get_quad_part() -= q;
  return result;
}

// Linear or quadratic expressions with a general expression.

inline GeneralExpression operator+(const LinearExpression& e, const GeneralExpression& g) {
  return GeneralExpression(e.get_interface()) + g;
}
inline GeneralExpression operator-(const LinearExpression& e, const GeneralExpression& g) {
  return GeneralExpression(e.get_interface()) - g;
}
inline GeneralExpression operator*(const LinearExpression& e, const GeneralExpression& g) {
  return GeneralExpression(e.get_interface()) * g;
}
inline GeneralExpression operator+(const QuadExpression& q, const GeneralExpression& g) {
  return GeneralExpression(q.get_interface()) + g;
}
inline GeneralExpression operator-(const QuadExpression& q, const GeneralExpression& g) {
  return GeneralExpression(q.get_interface()) - g;
}

// Comparisons. A variable or a linear expression against a number keeps the
// number as the right-hand side; every other form moves all terms to the
// left and compares with 0.

inline Constraint operator==(const Variable& v, double d) { return Constraint(LinearExpression(v, 1.0), equal, d); }
inline Constraint operator<=(const Variable& v, double d) {
  return Constraint(LinearExpression(v, 1.0), less_equal, d);
}
inline Constraint operator>=(const Variable& v, double d) {
  return Constraint(LinearExpression(v, 1.0), greater_equal, d);
}
inline Constraint operator==(const Variable& v, const Variable& w) { return Constraint(v - w, equal, 0.0); }
inline Constraint operator>=(const Variable& v, const Variable& w) { return Constraint(v - w, greater_equal, 0.0); }
inline Constraint operator>=(const Variable& v, const LinearExpression& e) {
  return Constraint(e - v, less_equal, 0.0);
}

inline Constraint operator==(const LinearExpression& e, double d) { return Constraint(e, equal, d); }
inline Constraint operator<=(const LinearExpression& e, double d) { return Constraint(e, less_equal, d); }
inline Constraint operator>=(const LinearExpression& e, double d) { return Constraint(e, greater_equal, d); }
inline Constraint operator==(const LinearExpression& e, const Variable& v) { return Constraint(e - v, equal, 0.0); }
inline Constraint operator>=(const LinearExpression& e, const Variable& v) {
  return Constraint(e - v, greater_equal, 0.0);
}
inline Constraint operator==(const LinearExpression& e, const LinearExpression& f) {
  return Constraint(e - f, equal, 0.0);
}
inline Constraint operator>=(const LinearExpression& e, const LinearExpression& f) {
  return Constraint(e - f, greater_equal, 0.0);
}

namespace client_detail {

template <class T>
inline constexpr bool is_quad_comparand_v = std::is_same_v<T, double> || std::is_same_v<T, Variable> ||
                                            std::is_same_v<T, LinearExpression> || std::is_same_v<T, QuadExpression>;

}  // namespace client_detail

template <class T, class = std::enable_if_t<client_detail::is_quad_comparand_v<T>>>
Constraint operator==(const QuadExpression& q, const T& other) {
  return Constraint(q - other, equal, 0.0);
}
template <class T, class = std::enable_if_t<client_detail::is_quad_comparand_v<T>>>
Constraint operator<=(const QuadExpression& q, const T& other) {
  return Constraint(q - other, less_equal, 0.0);
}
template <class T, class = std::enable_if_t<client_detail::is_quad_comparand_v<T>>>
Constraint operator>=(const QuadExpression& q, const T& other) {
  return Constraint(q - other, greater_equal, 0.0);
}

// v = g, unnamed.
inline GeneralConstraint operator==(const GeneralExpression& g, const Variable& v) {
  return GeneralConstraint(g, v, nullptr);
}

}  // namespace velquora

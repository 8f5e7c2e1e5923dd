/*
 * Builds every result the same way: copy the left-hand expression with copy(), then change only
 * that copy through a compound assignment or add_term, add_constant or add_expression, and return
 * it. The mirrored forms (number or variable on the left) forward to the forward operator, and
 * subtraction from a number negates the copy before adding. Each quadratic operator with a number,
 * a variable or a linear expression writes into get_linear_part() of its copy, so the quadratic
 * terms stay as copied.
 */
#pragma once

// Free operators of linear and quadratic expressions with numbers,
// variables and expressions of the same or a lower kind. Each starts from a
// free copy, so no operand changes.

#include "velquora/client/linear_expression.h"
#include "velquora/client/quad_expression.h"
#include "velquora/client/variable.h"

namespace velquora {

// Linear expressions.

inline LinearExpression operator+(const LinearExpression& e, double d) {
  // The copy must come first: calling add_constant on `e` would change the caller's expression.
  LinearExpression result = e.copy();
  result.add_constant(d);
  return result;
}
// Addition commutes, so the mirrored overloads only swap the operands and keep one body each.
inline LinearExpression operator+(double d, const LinearExpression& e) { return e + d; }
inline LinearExpression operator+(const LinearExpression& e, const Variable& v) {
  LinearExpression result = e.copy();
  result.add_term(v, 1.0);
  return result;
}
inline LinearExpression operator+(const Variable& v, const LinearExpression& e) { return e + v; }
inline LinearExpression operator+(const LinearExpression& e, const LinearExpression& f) {
  LinearExpression result = e.copy();
  result += f;
  return result;
}
// e - 3 becomes e + (-3), one added constant of -3.
inline LinearExpression operator-(const LinearExpression& e, double d) { return e + -d; }
inline LinearExpression operator-(double d, const LinearExpression& e) {
  LinearExpression result = e.copy();
  // Negating before adding gives d - e: with e = x + 2 and d = 5, the copy becomes -x - 2, then -x
  // + 3.
  result *= -1.0;
  result.add_constant(d);
  return result;
}
// Adding 0.0 leaves only the negation, which also reaches the quadratic part through operator*=.
inline LinearExpression operator-(const LinearExpression& e) { return 0.0 - e; }
inline LinearExpression operator-(const LinearExpression& e, const Variable& v) {
  LinearExpression result = e.copy();
  result.add_term(v, -1.0);
  return result;
}
inline LinearExpression operator-(const Variable& v, const LinearExpression& e) {
  LinearExpression result = e.copy();
  // With e = x + y and v = x, the copy becomes -x - y, then add_term(x, 1.0) leaves -y.
  result *= -1.0;
  result.add_term(v, 1.0);
  return result;
}
inline LinearExpression operator-(const LinearExpression& e, const LinearExpression& f) {
  LinearExpression result = e.copy();
  result -= f;
  return result;
}
inline LinearExpression operator*(const LinearExpression& e, double d) {
  LinearExpression result = e.copy();
  result *= d;
  return result;
}
inline LinearExpression operator*(double d, const LinearExpression& e) { return e * d; }
inline LinearExpression operator/(const LinearExpression& e, double d) {
  LinearExpression result = e.copy();
  // Each coefficient, the constant and the quadratic terms are divided by d one by one; nothing is
  // multiplied by 1/d.
  result /= d;
  return result;
}

// Quadratic expressions; "the view" is the linear part of the copy.

inline QuadExpression operator+(const QuadExpression& q, double d) {
  QuadExpression result = q.copy();
  // The constant goes into the linear part of the copy.
  result.get_linear_part().add_constant(d);
  return result;
}
inline QuadExpression operator+(double d, const QuadExpression& q) { return q + d; }
inline QuadExpression operator+(const QuadExpression& q, const Variable& v) {
  QuadExpression result = q.copy();
  result.get_linear_part().add_term(v, 1.0);
  return result;
}
inline QuadExpression operator+(const Variable& v, const QuadExpression& q) { return q + v; }
inline QuadExpression operator+(const QuadExpression& q, const LinearExpression& e) {
  QuadExpression result = q.copy();
  // The linear expression is added with multiplier 1.0 into the linear part of the copy.
  result.get_linear_part().add_expression(e, 1.0);
  return result;
}
inline QuadExpression operator+(const QuadExpression& q, const QuadExpression& r) {
  QuadExpression result = q.copy();
  result += r;
  return result;
}
inline QuadExpression operator-(const QuadExpression& q, double d) { return q + -d; }
inline QuadExpression operator-(double d, const QuadExpression& q) {
  QuadExpression result = q.copy();
  // The whole copy is negated, both linear and quadratic terms, before d enters its linear part.
  result *= -1.0;
  result.get_linear_part().add_constant(d);
  return result;
}
inline QuadExpression operator-(const QuadExpression& q) { return 0.0 - q; }
inline QuadExpression operator-(const QuadExpression& q, const Variable& v) {
  QuadExpression result = q.copy();
  result.get_linear_part().add_term(v, -1.0);
  return result;
}
inline QuadExpression operator-(const Variable& v, const QuadExpression& q) {
  QuadExpression result = q.copy();
  result *= -1.0;
  result.get_linear_part().add_term(v, 1.0);
  return result;
}
inline QuadExpression operator-(const QuadExpression& q, const LinearExpression& e) {
  QuadExpression result = q.copy();
  // Multiplier -1.0 subtracts e's terms from the linear part of the copy.
  result.get_linear_part().add_expression(e, -1.0);
  return result;
}
inline QuadExpression operator-(const QuadExpression& q, const QuadExpression& r) {
  QuadExpression result = q.copy();
  result -= r;
  return result;
}
inline QuadExpression operator*(const QuadExpression& q, double d) {
  QuadExpression result = q.copy();
  result *= d;
  return result;
}
inline QuadExpression operator*(double d, const QuadExpression& q) { return q * d; }
inline QuadExpression operator/(const QuadExpression& q, double d) {
  QuadExpression result = q.copy();
  // Both parts of the copy are divided, through QuadExpression::operator/=.
  result /= d;
  return result;
}

}  // namespace velquora

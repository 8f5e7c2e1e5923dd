#pragma once

// The coefficients and constants of the module's expressions are finite
// numbers. A NaN or an infinity among them would reach a model, whose
// writers then refuse the row far from where it came from. So an operation
// that stores a coefficient or a constant first checks what it would store
// and raises ValueError naming itself when that is not finite, changing
// nothing; dividing by zero raises ZeroDivisionError, as Python's numbers
// do. Expressions made by these operations hold finite numbers only, so the
// models take expressions as they are. Bounds and right-hand sides are no
// coefficients: an infinite one is an absent bound.
//
// Each check does the operation's own arithmetic, so it refuses exactly
// what would be stored.

#include <cstddef>
#include <type_traits>

#include "velquora/client/client.h"

namespace velquorapy {

// value when it is finite; ValueError naming the operation otherwise.
double finite(const char* operation, double value);
// ZeroDivisionError naming the operation when divisor is zero.
void check_divisor(const char* operation, double divisor);

// The linear view of an expression: it reaches the terms, the constant and
// the quadratic part of the expression's storage.
inline const velquora::LinearExpression& numbers(const velquora::LinearExpression& e) { return e; }
inline velquora::LinearExpression numbers(const velquora::QuadExpression& q) { return q.get_linear_part(); }

namespace finite_detail {

void check_shift(const char* operation, const velquora::LinearExpression& numbers, double d);
void check_scale(const char* operation, const velquora::LinearExpression& numbers, double d);
void check_divide(const char* operation, const velquora::LinearExpression& numbers, double d);
void check_sum(const char* operation, const velquora::LinearExpression& target,
               const velquora::LinearExpression& addend, double mult);

// A variable brings the coefficient 1 and no constant; a general expression
// keeps a number as a node of its own.
template <class Operand>
inline constexpr bool is_variable_v = std::is_same_v<Operand, velquora::Variable>;
template <class Operand>
inline constexpr bool is_general_v = std::is_same_v<Operand, velquora::GeneralExpression>;

}  // namespace finite_detail

// Every number of a result that the operation made.
void check_finite(const char* operation, const velquora::LinearExpression& e);
inline void check_finite(const char* operation, const velquora::QuadExpression& q) {
  check_finite(operation, numbers(q));
}
void check_finite(const char* operation, const double* values, std::size_t count);

// Before an operation with the number d stores into x or into a copy of it:
// x + d (x - d is x + -d, d - x is -x + d), x * d and x / d.
template <class Operand>
void check_shift(const char* operation, const Operand& x, double d) {
  if constexpr (finite_detail::is_variable_v<Operand> || finite_detail::is_general_v<Operand>) {
    finite(operation, d);
  } else {
    finite_detail::check_shift(operation, numbers(x), d);
  }
}
template <class Operand>
void check_scale(const char* operation, const Operand& x, double d) {
  if constexpr (finite_detail::is_variable_v<Operand> || finite_detail::is_general_v<Operand>) {
    finite(operation, d);
  } else {
    finite_detail::check_scale(operation, numbers(x), d);
  }
}
template <class Operand>
void check_divide(const char* operation, const Operand& x, double d) {
  check_divisor(operation, d);
  if constexpr (finite_detail::is_variable_v<Operand>) {
    finite(operation, 1.0 / d);
  } else if constexpr (finite_detail::is_general_v<Operand>) {
    finite(operation, d);
  } else {
    finite_detail::check_divide(operation, numbers(x), d);
  }
}

// Before a comparison with the bound d: a quadratic expression alone moves
// d into its constant.
template <class Operand>
void check_bound(const char* operation, const Operand& x, double d) {
  if constexpr (std::is_same_v<Operand, velquora::QuadExpression>) check_shift(operation, x, -d);
}

// Before mult times the numbers of addend are added into target or into a
// copy of it; a difference adds -1 times. General expressions add nodes,
// no numbers.
template <class Target, class Addend>
void check_sum(const char* operation, const Target& target, const Addend& addend, double mult) {
  if constexpr (!finite_detail::is_general_v<Target>) {
    finite_detail::check_sum(operation, numbers(target), numbers(addend), mult);
  }
}

// Before add_term adds coeff to a term of target.
void check_term(const char* operation, const velquora::LinearExpression& target, const velquora::Variable& v,
                double coeff);
void check_term(const char* operation, const velquora::QuadExpression& target, const velquora::Variable& v,
                const velquora::Variable& w, double coeff);

}  // namespace velquorapy

#pragma once

// Nonlinear nodes from numbers, variables and expressions: the static
// functions of the Python class MathFunc, and the integer power behind the
// ** operator of linear and quadratic expressions. Every result is new; no
// operand changes.

#include <variant>

#include "velquora/client/client.h"

namespace velquorapy {

// An operand as a node: a constant node, a variable node, the tree of an
// expression's value, or a general expression's own node.
velquora::GeneralExpression lift(double value);
velquora::GeneralExpression lift(const velquora::Variable& variable);
velquora::GeneralExpression lift(const velquora::LinearExpression& expression);
velquora::GeneralExpression lift(const velquora::QuadExpression& expression);
velquora::GeneralExpression lift(const velquora::GeneralExpression& expression);

class MathFunc {
 public:
  // A one-operand node of the given type over a copy of x's node.
  template <class X>
  static velquora::GeneralExpression apply(velquora::gen_expr_type type, const X& x) {
    return unary(type, lift(x));
  }
  // A two-operand node over copies of a's and b's nodes, a first.
  template <class A, class B>
  static velquora::GeneralExpression apply(velquora::gen_expr_type type, const A& a, const B& b) {
    const velquora::GeneralExpression first = lift(a);
    return binary(type, first, lift(b));
  }

  template <class X>
  static velquora::GeneralExpression sqrt(const X& x) {
    return apply(velquora::func_square_root, x);
  }
  template <class X>
  static velquora::GeneralExpression sqr(const X& x) {
    return apply(velquora::func_sqr, x);
  }
  template <class X>
  static velquora::GeneralExpression exp(const X& x) {
    return apply(velquora::func_exp, x);
  }
  template <class X>
  static velquora::GeneralExpression log(const X& x) {
    return apply(velquora::func_log, x);
  }
  template <class X>
  static velquora::GeneralExpression log2(const X& x) {
    return apply(velquora::func_log2, x);
  }
  template <class X>
  static velquora::GeneralExpression log10(const X& x) {
    return apply(velquora::func_log10, x);
  }
  template <class X>
  static velquora::GeneralExpression sin(const X& x) {
    return apply(velquora::func_sin, x);
  }
  template <class X>
  static velquora::GeneralExpression cos(const X& x) {
    return apply(velquora::func_cos, x);
  }
  template <class X>
  static velquora::GeneralExpression tan(const X& x) {
    return apply(velquora::func_tan, x);
  }
  template <class X>
  static velquora::GeneralExpression logistic(const X& x) {
    return apply(velquora::func_logistic, x);
  }
  template <class X>
  static velquora::GeneralExpression tanh(const X& x) {
    return apply(velquora::func_tanh, x);
  }
  template <class A, class B>
  static velquora::GeneralExpression pow(const A& a, const B& b) {
    return apply(velquora::func_pow, a, b);
  }
  template <class A, class B>
  static velquora::GeneralExpression signpow(const A& a, const B& b) {
    return apply(velquora::func_signpow, a, b);
  }

 private:
  static velquora::GeneralExpression unary(velquora::gen_expr_type type, const velquora::GeneralExpression& x);
  static velquora::GeneralExpression binary(velquora::gen_expr_type type, const velquora::GeneralExpression& a,
                                            const velquora::GeneralExpression& b);
};

using PowerResult =
    std::variant<double, velquora::LinearExpression, velquora::QuadExpression, velquora::GeneralExpression>;

// base ** n, where quad is the quadratic view of the same expression: 1.0 for
// 0, base itself for 1, base * base for 2 without quadratic terms, otherwise
// a func_pow node over the tree of base and the constant n.
PowerResult power(const velquora::LinearExpression& base, const velquora::QuadExpression& quad, int n);

}  // namespace velquorapy

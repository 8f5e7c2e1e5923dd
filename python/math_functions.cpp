/*
 * Builds the library's nonlinear nodes. lift makes a new constant node from a number and wraps the
 * existing node of a variable or expression. made checks each node a factory returns before
 * wrapping it. MathFunc's unary and binary hand the lifted operands' nodes to the factory. power
 * returns a plain number or a linear or quadratic product where that is exact, and a func_pow node
 * otherwise.
 */
#include "python/math_functions.h"

namespace velquorapy {
namespace {

// A node the library made, tested as it is wrapped. A factory gives null
// only for a missing operand, which lifting never passes on.
velquora::GeneralExpression made(velquora::IGeneralExpression* node) {
  if (node == nullptr) throw velquora::velquora_exception(-1, velquora::client_text::kCannotCreateExpression);
  return velquora::GeneralExpression(node);
}

}  // namespace

velquora::GeneralExpression lift(double value) { return made(CreateGeneralExpression(value)); }
velquora::GeneralExpression lift(const velquora::Variable& variable) {
  return velquora::GeneralExpression(variable.get_interface());
}
velquora::GeneralExpression lift(const velquora::LinearExpression& expression) {
  return velquora::GeneralExpression(expression.get_interface());
}
velquora::GeneralExpression lift(const velquora::QuadExpression& expression) {
  return velquora::GeneralExpression(expression.get_interface());
}
velquora::GeneralExpression lift(const velquora::GeneralExpression& expression) {
  // A general expression with no node is refused here, so the factory is never given a missing
  // operand through lifting.
  if (expression.get_interface() == nullptr) throw velquora::velquora_exception(-1, velquora::client_text::kNoObject);
  return expression;
}

velquora::GeneralExpression MathFunc::unary(velquora::gen_expr_type type, const velquora::GeneralExpression& x) {
  return made(CreateGeneralExpression(type, x.get_interface()));
}

velquora::GeneralExpression MathFunc::binary(velquora::gen_expr_type type, const velquora::GeneralExpression& a,
                                             const velquora::GeneralExpression& b) {
  return made(CreateGeneralExpression(type, a.get_interface(), b.get_interface()));
}

PowerResult power(const velquora::LinearExpression& base, const velquora::QuadExpression& quad, int n) {
  // The number 1.0 is returned for every base, not an expression.
  if (n == 0) return 1.0;
  if (n == 1) return base;
  // The product stays at most quadratic only when the base has no quadratic terms. For example, (x
  // + 1) ** 2 gives x*x + 2x + 1, while a quadratic base squared would reach degree 4 and goes to
  // func_pow.
  if (n == 2 && quad.get_terms_count() == 0) return base * base;
  // Negative exponents and exponents of 3 or more take this path, with n as a constant node.
  return MathFunc::pow(base, static_cast<double>(n));
}

}  // namespace velquorapy

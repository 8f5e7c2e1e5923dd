// MathFunc: the node each function builds over each kind of operand.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "python/math_functions.h"
#include "python/text_forms.h"
#include "tests/python/module_fixture.h"

namespace velquorapy {
namespace {

using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;

// Mixes in the fixture's model, so each test gets variables x, y and z of one model.
struct MathFunctions : ::testing::Test, test::ModelWithVariables {};

// Each unary function builds a node of its own type with exactly one child. The operand can be a
// variable, a number, a linear, a quadratic or a general expression. The text shows the operand in
// its short form, for example the linear 2*x+1 inside exp.
TEST_F(MathFunctions, OneOperandOverEveryKind) {
  LinearExpression e(x, 2.0);
  e.set_constant(1.0);
  const QuadExpression q(x, y, 3.0);
  const struct {
    GeneralExpression node;
    velquora::gen_expr_type type;
    const char* text;
  } cases[] = {
      {MathFunc::sqrt(x), velquora::func_square_root, "sqrt(x)"},
      {MathFunc::sqr(2.0), velquora::func_sqr, "sqr(2)"},
      {MathFunc::exp(e), velquora::func_exp, "exp(2*x+1)"},
      {MathFunc::log(q), velquora::func_log, "log(3*x*y)"},
      {MathFunc::log2(lift(y)), velquora::func_log2, "log2(y)"},
      {MathFunc::log10(x), velquora::func_log10, "log10(x)"},
      {MathFunc::sin(x), velquora::func_sin, "sin(x)"},
      {MathFunc::cos(x), velquora::func_cos, "cos(x)"},
      {MathFunc::tan(x), velquora::func_tan, "tan(x)"},
      {MathFunc::logistic(x), velquora::func_logistic, "logistic(x)"},
      {MathFunc::tanh(x), velquora::func_tanh, "tanh(x)"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(c.node.get_type(), c.type) << c.text;
    EXPECT_EQ(c.node.get_expr_count(), 1) << c.text;
    EXPECT_EQ(to_string(c.node), c.text);
  }
  // A variable operand stays a variable node under the function and is not turned into another
  // kind.
  EXPECT_EQ(MathFunc::sqrt(x).get_expr(0).get_type(), velquora::variable);
}

TEST_F(MathFunctions, OperandIsCopied) {
  GeneralExpression g = lift(x) + lift(y);
  const GeneralExpression result = MathFunc::exp(g);
  // Adding to g after the call leaves result unchanged, so the function kept its own copy of the
  // operand.
  g.add_expr(lift(z));
  EXPECT_EQ(to_string(result), "exp(x+y)");
}

TEST_F(MathFunctions, PowersKeepOperandsInOrderAndUnfolded) {
  // pow of two numbers is not folded to 8. Both constants stay as children, base first.
  const GeneralExpression numbers = MathFunc::pow(2.0, 3.0);
  EXPECT_EQ(numbers.get_type(), velquora::func_pow);
  EXPECT_EQ(numbers.get_expr(0).get_constant(), 2.0);
  EXPECT_EQ(numbers.get_expr(1).get_constant(), 3.0);

  const GeneralExpression signed_power = MathFunc::signpow(x, 3.0);
  EXPECT_EQ(signed_power.get_type(), velquora::func_signpow);
  EXPECT_EQ(signed_power.get_expr(0).get_type(), velquora::variable);
  EXPECT_EQ(to_string(signed_power), "signpow(x, 3)");
  // A general base with a linear exponent also keeps its order in the text.
  EXPECT_EQ(to_string(MathFunc::pow(lift(y), LinearExpression(x, 1.0))), "pow(y, x)");
}

TEST_F(MathFunctions, OperandsOfTwoModelsAreRefused) {
  test::ModelWithVariables other;
  // The call throws when its operands come from two different models, and also when a general
  // expression holds a null interface.
  EXPECT_THROW(MathFunc::pow(x, other.x), velquora::velquora_exception);
  EXPECT_THROW(MathFunc::sqrt(GeneralExpression(static_cast<velquora::IGeneralExpression*>(nullptr))),
               velquora::velquora_exception);
}

TEST_F(MathFunctions, IntegerPowerOfExpressions) {
  LinearExpression e(x, 2.0);
  e.set_constant(1.0);
  // Exponent 0 gives the plain number 1.0, whatever the base.
  EXPECT_EQ(std::get<double>(power(e, e.get_quad_part(), 0)), 1.0);

  LinearExpression same = std::get<LinearExpression>(power(e, e.get_quad_part(), 1));
  // With exponent 1 the result is e itself, not a copy. Adding y through it raises e from one term
  // to two.
  same.add_term(y, 1.0);
  EXPECT_EQ(e.get_terms_count(), 2) << "e ** 1 shares the data of e";

  const LinearExpression line(x, 3.0);
  // Squaring a linear expression gives a quadratic one: (3x)^2 has the single term 9*x*x.
  const QuadExpression square = std::get<QuadExpression>(power(line, line.get_quad_part(), 2));
  EXPECT_EQ(to_string(square), " + 9*x*x");

  // Other exponents, here 3 and -1, give a general pow node. The linear base is the first child
  // and the exponent is a constant second child.
  for (const int n : {3, -1}) {
    const auto node = std::get<GeneralExpression>(power(line, line.get_quad_part(), n));
    EXPECT_EQ(node.get_type(), velquora::func_pow);
    EXPECT_EQ(node.get_expr(1).get_constant(), n);
    EXPECT_EQ(to_string(node.get_expr(0)), "3*x");
  }

  const QuadExpression q(x, y, 2.0);
  // A base that already has quadratic terms is not squared into a quadratic expression, so even
  // exponent 2 gives a general pow node.
  const auto node = std::get<GeneralExpression>(power(q.get_linear_part(), q, 2));
  EXPECT_EQ(to_string(node), "pow(2*x*y, 2)");
}

}  // namespace
}  // namespace velquorapy

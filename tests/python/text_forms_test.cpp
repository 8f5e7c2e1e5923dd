// The readable texts of the value classes.

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "python/math_functions.h"
#include "python/text_forms.h"
#include "tests/python/module_fixture.h"

namespace velquorapy {
namespace {

using velquora::GeneralExpression;
using velquora::LinearExpression;
using velquora::QuadExpression;

// Gives each test the fixture's model and its variables x, y and z.
struct TextForms : ::testing::Test, test::ModelWithVariables {};

// A variable reads as type, lower bound, name and upper bound. Infinite bounds print as inf and
// -inf, and 1234.5 prints with three significant digits.
TEST_F(TextForms, Variable) {
  EXPECT_EQ(to_string(x), "Continuous: 0 <= x <= inf");
  EXPECT_EQ(to_string(add("w", -velquora::kVelquoraInf, 1234.5)), "Continuous: -inf <= w <= 1.23e+03");
  EXPECT_EQ(to_string(add("b", 0, 1, velquora::binary)), "Binary: 0 <= b <= 1");
  EXPECT_EQ(to_string(add("s", 0.5, 2, velquora::semicontinuous)), "Semicontinuous: 0.5 <= s <= 2");
}

TEST_F(TextForms, LinearAndQuadraticExpressions) {
  LinearExpression e(x, 1.0);
  e.add_term(y, 2.0);
  e.set_constant(-3.0);
  // Each term is written with its sign as a separate " + " or " - ", followed by the coefficient's
  // magnitude, and the constant follows the same way.
  EXPECT_EQ(to_string(e), " + 1*x + 2*y - 3");

  EXPECT_EQ(to_string(LinearExpression(3.14159)), " + 3.14159");  // default precision without terms
  LinearExpression with_term(x, 1.0);
  with_term.set_constant(3.14159);
  // When terms are present, the constant gets three significant digits, so 3.14159 becomes 3.14.
  EXPECT_EQ(to_string(with_term), " + 1*x + 3.14");
  // An empty expression gives an empty text.
  EXPECT_EQ(to_string(LinearExpression()), "");
  LinearExpression zero(x, 1.0);
  zero.set_term_coeff(0, 0.0);
  EXPECT_EQ(to_string(zero), " - 0*x");

  QuadExpression q(x, y, 2.0);
  q.get_linear_part().add_term(x, 1.0);
  // Quadratic terms come first, then the linear ones, joined by two spaces.
  EXPECT_EQ(to_string(q), " + 2*x*y  + 1*x");
  // The linear view shows the quadratic terms of the same storage.
  EXPECT_EQ(to_string(q.get_linear_part()), " + 2*x*y  + 1*x");
  EXPECT_EQ(to_string(QuadExpression(x, y, -0.5)), " - 0.5*x*y");
}

TEST_F(TextForms, Constraints) {
  LinearExpression e(x, 1.0);
  e.add_term(y, 2.0);
  velquora::Constraint named(model->AddConstraintLinear2(e.get_interface(), "c1", -velquora::kVelquoraInf, 10));
  // A named row reads as the name and a colon, then lower <= expression <= upper.
  EXPECT_EQ(to_string(named), "c1: -inf <= + 1*x + 2*y <= 10");
  const velquora::Constraint unnamed(LinearExpression(), velquora::equal, 0.0);
  // An unnamed equality row with an empty expression has no prefix and shows its right-hand side
  // as both bounds.
  EXPECT_EQ(to_string(unnamed), "0 <= <= 0");
}

TEST_F(TextForms, GeneralExpressions) {
  const GeneralExpression gx = lift(x), gy = lift(y), gz = lift(z);
  // Parentheses are added where a sum sits inside a product or where a difference is subtracted.
  EXPECT_EQ(to_string(gx * (gy + gz)), "x*(y+z)");
  EXPECT_EQ(to_string(gx - (gy - gz)), "x-(y-z)");
  EXPECT_EQ(to_string(gx / (gy * gz)), "x/y*z");
  // Adding a negative constant prints as a subtraction, while a negative factor is put in
  // parentheses.
  EXPECT_EQ(to_string(gx + lift(-2.0)), "x-2");
  EXPECT_EQ(to_string(gx * lift(-2.0)), "x*(-2)");
  EXPECT_EQ(to_string(MathFunc::pow(x, 2.0)), "pow(x, 2)");
  EXPECT_EQ(to_string(MathFunc::sqrt(gx + gy)), "sqrt(x+y)");
  EXPECT_EQ(to_string(lift(0.1)), "0.1");
  // Constants print with up to 15 significant digits.
  EXPECT_EQ(to_string(lift(1.0 / 3)), "0.333333333333333");
  EXPECT_EQ(to_string(GeneralExpression()), "");
}

TEST_F(TextForms, GeneralConstraints) {
  const velquora::GeneralConstraint named(MathFunc::sqrt(x), y, "g1");
  // A general constraint reads as target variable == expression. The name and a colon come first
  // when a name is given.
  EXPECT_EQ(to_string(named), "g1: y == sqrt(x)");
  const velquora::GeneralConstraint unnamed(MathFunc::exp(x), z, "");
  EXPECT_EQ(to_string(unnamed), "z == exp(x)");
}

// Values outside the named cases give unknown, and function_name gives an empty text for an
// operator node that is not a function.
TEST(TextFormNames, OutOfRangeValuesHaveNames) {
  EXPECT_STREQ(solution_status_name(static_cast<velquora::solution_status>(9)), "unknown");
  EXPECT_STREQ(solution_status_name(velquora::infeasible_or_unbounded), "infeasible or unbounded");
  EXPECT_STREQ(iis_status_name(2), "infeasible");
  EXPECT_STREQ(iis_status_name(-1), "unknown");
  EXPECT_STREQ(function_name(velquora::func_signpow), "signpow");
  EXPECT_STREQ(function_name(velquora::plus), "");
}

}  // namespace
}  // namespace velquorapy

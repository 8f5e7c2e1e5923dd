// Operators on variables, products, mixed expressions and comparisons: each
// builds a new object from copies and leaves its operands unchanged.

#include "client_fixture.h"

namespace velquora::test {
namespace {

using Terms = std::vector<std::pair<std::string, double>>;

TEST(ClientOperators, ArithmeticOnVariables) {
  ClientModel m;
  // References let the cases read like the operator forms they name.
  const Variable& x = m.x;
  const Variable& y = m.y;
  struct Case {
    const char* form;
    LinearExpression result;
    LinearContents expected;
  };
  // x + x merges to 2x, x - x and 0 * x leave no terms, and x / 4 gives 0.25x. A double on either
  // side becomes the constant, negated when the variable is subtracted.
  const std::vector<Case> cases = {
      {"v + d", x + 2.0, {{{"x", 1.0}}, 2.0}},
      {"d + v", 2.0 + x, {{{"x", 1.0}}, 2.0}},
      {"v + w", x + y, {{{"x", 1.0}, {"y", 1.0}}, 0.0}},
      {"v + v", x + x, {{{"x", 2.0}}, 0.0}},
      {"v - d", x - 2.0, {{{"x", 1.0}}, -2.0}},
      {"d - v", 2.0 - x, {{{"x", -1.0}}, 2.0}},
      {"-v", -x, {{{"x", -1.0}}, 0.0}},
      {"v - w", x - y, {{{"x", 1.0}, {"y", -1.0}}, 0.0}},
      {"v - v", x - x, {{}, 0.0}},
      {"v * d", x * 3.0, {{{"x", 3.0}}, 0.0}},
      {"d * v", 3.0 * x, {{{"x", 3.0}}, 0.0}},
      {"0 * v", 0.0 * x, {{}, 0.0}},
      {"v / d", x / 4.0, {{{"x", 0.25}}, 0.0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(contents(c.result), c.expected);
  }
}

TEST(ClientOperators, ProductsMakeQuadraticExpressions) {
  ClientModel m;
  // The product of two variables is a quadratic expression with one x*y term.
  const QuadExpression vw = m.x * m.y;
  EXPECT_EQ(quad_terms(vw), (Terms{{"x*y", 1.0}}));

  // In (2x + 3) * z, 2x times z becomes the term z*x with coefficient 2, listed with z first. The
  // constant 3 times z goes to the linear part as 3z.
  const QuadExpression ev = (2.0 * m.x + 3.0) * m.z;
  EXPECT_EQ(quad_terms(ev), (Terms{{"z*x", 2.0}}));
  EXPECT_EQ(contents(ev.get_linear_part()), (LinearContents{{{"z", 3.0}}, 0.0}));
  EXPECT_EQ(quad_terms(m.z * (2.0 * m.x)), (Terms{{"z*x", 2.0}}));

  // (x + 1)(y + 2) expands to xy + 2x + y + 2. The linear part lists y before x, and the constants
  // multiply to 2.
  const QuadExpression ef = (m.x + 1.0) * (m.y + 2.0);
  EXPECT_EQ(quad_terms(ef), (Terms{{"x*y", 1.0}}));
  EXPECT_EQ(contents(ef.get_linear_part()), (LinearContents{{{"y", 1.0}, {"x", 2.0}}, 2.0}));
}

TEST(ClientOperators, ProductOfAnExpressionWithQuadraticTermsThrows) {
  ClientModel m;
  // e carries a quadratic part. Multiplying it by a variable or a linear expression, from either
  // side, throws kProductOfQuadratic in all four forms.
  LinearExpression e(m.x, 1.0);
  e.get_quad_part().add_term(m.x, m.y, 1.0);
  const LinearExpression f(m.y, 1.0);
  for (const auto& call :
       std::vector<std::function<void()>>{[&] { e* m.z; }, [&] { m.z* e; }, [&] { e* f; }, [&] { f* e; }}) {
    const velquora_exception error = thrown(call);
    EXPECT_EQ(error.get_code(), -1);
    EXPECT_STREQ(error.what(), client_text::kProductOfQuadratic);
  }
}

TEST(ClientOperators, OperandsOfAnotherModelThrow) {
  ClientModel m;
  ClientModel other;
  const LinearExpression e(m.x, 1.0);
  // Mixing the two models throws -1 for +, * and >=, and e keeps its single x term.
  EXPECT_EQ(thrown([&] { m.x + other.y; }).get_code(), -1);
  EXPECT_EQ(thrown([&] { e* other.y; }).get_code(), -1);
  EXPECT_EQ(thrown([&] { e >= LinearExpression(other.y, 1.0); }).get_code(), -1);
  EXPECT_EQ(contents(e), (LinearContents{{{"x", 1.0}}, 0.0}));
}

TEST(ClientOperators, LinearWithQuadraticAndGeneralExpressions) {
  ClientModel m;
  const LinearExpression e = m.x + 1.0;
  // q becomes xy + 2 + z, with z added through the linear-part view.
  QuadExpression q = m.x * m.y;
  q += 2.0;
  q.get_linear_part().add_term(m.z, 1.0);

  // e + q adds x + 1 to z + 2, giving x + z + 3 with xy. e - q gives x - z - 1 with -xy, and e
  // gains no quadratic part of its own.
  const LinearExpression sum = e + q;
  EXPECT_EQ(contents(sum), (LinearContents{{{"x", 1.0}, {"z", 1.0}}, 3.0}));
  EXPECT_EQ(quad_terms(sum.get_quad_part()), (Terms{{"x*y", 1.0}}));
  const LinearExpression difference = e - q;
  EXPECT_EQ(contents(difference), (LinearContents{{{"x", 1.0}, {"z", -1.0}}, -1.0}));
  EXPECT_EQ(quad_terms(difference.get_quad_part()), (Terms{{"x*y", -1.0}}));
  EXPECT_TRUE(e.get_quad_part().empty());

  const GeneralExpression g = GeneralExpression(m.y.get_interface()) / m.z;
  // e + g flattens e's terms into one plus with g. - and * instead wrap both whole sides.
  EXPECT_EQ(shape(e + g), "plus(x,1,div(y,z))");
  EXPECT_EQ(shape(e - g), "minus(plus(x,1),div(y,z))");
  EXPECT_EQ(shape(e * g), "mul(plus(x,1),div(y,z))");
  EXPECT_EQ(shape(m.x * m.x + g), "plus(mul(x,x),div(y,z))");
  EXPECT_EQ(shape(m.x * m.x - g), "minus(mul(x,x),div(y,z))");
}

TEST(ClientOperators, ComparisonsBuildConstraints) {
  ClientModel m;
  const Variable& v = m.x;
  const Variable& w = m.y;
  const LinearExpression e = 2.0 * m.z + 1.0;
  const QuadExpression q = m.x * m.y + 3.0;
  const QuadExpression r = m.z * m.z;
  struct Case {
    const char* form;
    Constraint row;
    LinearContents linear;
    Terms quadratic;
    double lower, upper;
  };
  // A linear expression compared with a double keeps its constant and moves the double into the
  // bounds, so e == 4 gives 2z + 1 on [4,4]. A quadratic one subtracts it instead, so q == 5 gives
  // xy - 2 on [0,0], and v >= e becomes 2z - x + 1 <= 0.
  const std::vector<Case> cases = {
      {"v == d", v == 3.0, {{{"x", 1.0}}, 0.0}, {}, 3.0, 3.0},
      {"v <= d", v <= 3.0, {{{"x", 1.0}}, 0.0}, {}, -kInf, 3.0},
      {"v >= d", v >= 3.0, {{{"x", 1.0}}, 0.0}, {}, 3.0, kInf},
      {"v == w", v == w, {{{"x", 1.0}, {"y", -1.0}}, 0.0}, {}, 0.0, 0.0},
      {"v >= w", v >= w, {{{"x", 1.0}, {"y", -1.0}}, 0.0}, {}, 0.0, kInf},
      {"v >= e", v >= e, {{{"z", 2.0}, {"x", -1.0}}, 1.0}, {}, -kInf, 0.0},
      {"e == d", e == 4.0, {{{"z", 2.0}}, 1.0}, {}, 4.0, 4.0},
      {"e <= d", e <= 4.0, {{{"z", 2.0}}, 1.0}, {}, -kInf, 4.0},
      {"e >= d", e >= 4.0, {{{"z", 2.0}}, 1.0}, {}, 4.0, kInf},
      {"e == v", e == v, {{{"z", 2.0}, {"x", -1.0}}, 1.0}, {}, 0.0, 0.0},
      {"e >= v", e >= v, {{{"z", 2.0}, {"x", -1.0}}, 1.0}, {}, 0.0, kInf},
      {"e == f", e == v + 0.0, {{{"z", 2.0}, {"x", -1.0}}, 1.0}, {}, 0.0, 0.0},
      {"e >= f", e >= v + 0.0, {{{"z", 2.0}, {"x", -1.0}}, 1.0}, {}, 0.0, kInf},
      {"q == d", q == 5.0, {{}, -2.0}, {{"x*y", 1.0}}, 0.0, 0.0},
      {"q <= d", q <= 5.0, {{}, -2.0}, {{"x*y", 1.0}}, -kInf, 0.0},
      {"q >= d", q >= 5.0, {{}, -2.0}, {{"x*y", 1.0}}, 0.0, kInf},
      {"q == v", q == v, {{{"x", -1.0}}, 3.0}, {{"x*y", 1.0}}, 0.0, 0.0},
      {"q <= v", q <= v, {{{"x", -1.0}}, 3.0}, {{"x*y", 1.0}}, -kInf, 0.0},
      {"q >= e", q >= e, {{{"z", -2.0}}, 2.0}, {{"x*y", 1.0}}, 0.0, kInf},
      {"q <= r", q <= r, {{}, 3.0}, {{"x*y", 1.0}, {"z*z", -1.0}}, -kInf, 0.0},
      {"q >= r", q >= r, {{}, 3.0}, {{"x*y", 1.0}, {"z*z", -1.0}}, 0.0, kInf},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(contents(c.row.get_linear_expression()), c.linear);
    EXPECT_EQ(quad_terms(c.row.get_quad_expression()), c.quadratic);
    EXPECT_EQ(c.row.get_lower_bound(), c.lower);
    EXPECT_EQ(c.row.get_upper_bound(), c.upper);
  }
  // Operands unchanged.
  EXPECT_EQ(contents(e), (LinearContents{{{"z", 2.0}}, 1.0}));
  // q's linear part still holds only the constant 3 after every case that subtracted from it.
  EXPECT_EQ(contents(q.get_linear_part()), (LinearContents{{}, 3.0}));

  // Comparing a general expression with a variable gives a general constraint tied to x. An
  // unnamed one may read null or empty, and the check accepts both.
  const GeneralConstraint bound = GeneralExpression(m.z.get_interface()) == v;
  EXPECT_STREQ(bound.get_variable().get_name(), "x");
  EXPECT_TRUE(bound.get_name() == nullptr || std::string(bound.get_name()).empty());
}

}  // namespace
}  // namespace velquora::test

// Quadratic expressions: quadratic terms and a linear part in one storage,
// and the operators that build new expressions from copies.

#include "client_fixture.h"

namespace velquora::test {
namespace {

using Terms = std::vector<std::pair<std::string, double>>;

// The pairs (x, y) and (y, x) name one term: the -1 added through (y, x) cancels the 1 built from
// (x, y) and leaves no term, and then 2 and 1 merge into a single x*y term of 3.
TEST(ClientQuadExpression, TermsMergeInEitherOrder) {
  ClientModel m;
  QuadExpression q(m.x, m.y, 1.0);
  q.add_term(m.y, m.x, -1.0);
  // A term whose merged coefficient reaches zero is dropped, so the expression reports empty.
  EXPECT_TRUE(q.empty());
  q.add_term(m.x, m.y, 2.0);
  q.add_term(m.y, m.x, 1.0);
  EXPECT_EQ(quad_terms(q), (Terms{{"x*y", 3.0}}));
  // Index 0 is the only term, x*y; z*z is appended as index 1, so removing index 0 leaves z*z
  // alone.
  q.set_term_coeff(0, 5.0);
  q.add_term(m.z, m.z, 1.0);
  q.remove_term(0);
  EXPECT_EQ(quad_terms(q), (Terms{{"z*z", 1.0}}));
  q.set_name("q");
  EXPECT_STREQ(q.get_name(), "q");
  // There is no index 3 among the remaining terms, so the call throws with code -1 rather than
  // reading past the end.
  EXPECT_EQ(thrown([&] { q.get_term_variable2(3); }).get_code(), -1);
}

// The linear part is not a separate copy: terms added through it stay in the quadratic expression.
TEST(ClientQuadExpression, LinearPartIsAViewOfTheSameStorage) {
  ClientModel m;
  QuadExpression q;
  q.get_linear_part().add_term(m.x, 2.0);
  // empty() looks at the quadratic terms only, so a linear term alone still counts as empty.
  EXPECT_TRUE(q.empty());
  EXPECT_EQ(contents(q.get_linear_part()), (LinearContents{{{"x", 2.0}}, 0.0}));

  // A linear expression's own quadratic part joins the quadratic terms.
  LinearExpression e(m.y, 1.0);
  e.get_quad_part().add_term(m.x, m.x, 4.0);
  // The factor scales both of e's parts: its x*x of 4 becomes 2 and its y of 1 becomes 0.5, and
  // that y joins the x already in the linear part.
  q.add_expression(e, 0.5);
  EXPECT_EQ(quad_terms(q), (Terms{{"x*x", 2.0}}));
  EXPECT_EQ(contents(q.get_linear_part()), (LinearContents{{{"x", 2.0}, {"y", 0.5}}, 0.0}));
}

TEST(ClientQuadExpression, RefusesRemovedAndForeignVariables) {
  ClientModel m;
  ClientModel other;
  QuadExpression q(m.x, m.y, 1.0);
  // other.x belongs to a different model, so the term is refused with code -1.
  EXPECT_EQ(thrown([&] { q.add_term(m.x, other.x, 1.0); }).get_code(), -1);
  m.z.remove();
  // A removed column is refused even while the expression is being built.
  EXPECT_EQ(thrown([&] { QuadExpression(m.x, m.z, 1.0); }).get_code(), -1);
  // The refused add left the existing term untouched.
  EXPECT_EQ(quad_terms(q), (Terms{{"x*y", 1.0}}));
}

TEST(ClientQuadExpression, OperatorsBuildFromCopies) {
  ClientModel m;
  QuadExpression q(m.x, m.y, 2.0);  // 2xy + z + 1
  q.get_linear_part().add_term(m.z, 1.0);
  q += 1.0;
  const QuadExpression r(m.x, m.x, 1.0);
  const LinearExpression e(m.x, 3.0);
  struct Case {
    const char* form;
    QuadExpression result;
    Terms quadratic;
    LinearContents linear;
  };
  // Each case starts from q = 2xy + z + 1. In "q - v" the z coefficients cancel (1 - 1) and the
  // term disappears, leaving only the constant 1. In "v + q" they add up to 2.
  const std::vector<Case> cases = {
      {"q + d", q + 5.0, {{"x*y", 2.0}}, {{{"z", 1.0}}, 6.0}},
      {"d + q", 5.0 + q, {{"x*y", 2.0}}, {{{"z", 1.0}}, 6.0}},
      {"q + v", q + m.x, {{"x*y", 2.0}}, {{{"z", 1.0}, {"x", 1.0}}, 1.0}},
      {"v + q", m.z + q, {{"x*y", 2.0}}, {{{"z", 2.0}}, 1.0}},
      {"q + e", q + e, {{"x*y", 2.0}}, {{{"z", 1.0}, {"x", 3.0}}, 1.0}},
      {"q + r", q + r, {{"x*y", 2.0}, {"x*x", 1.0}}, {{{"z", 1.0}}, 1.0}},
      {"q - d", q - 5.0, {{"x*y", 2.0}}, {{{"z", 1.0}}, -4.0}},
      {"d - q", 5.0 - q, {{"x*y", -2.0}}, {{{"z", -1.0}}, 4.0}},
      {"-q", -q, {{"x*y", -2.0}}, {{{"z", -1.0}}, -1.0}},
      {"q - v", q - m.z, {{"x*y", 2.0}}, {{}, 1.0}},
      {"v - q", m.x - q, {{"x*y", -2.0}}, {{{"z", -1.0}, {"x", 1.0}}, -1.0}},
      {"q - e", q - e, {{"x*y", 2.0}}, {{{"z", 1.0}, {"x", -3.0}}, 1.0}},
      {"q - r", q - r, {{"x*y", 2.0}, {"x*x", -1.0}}, {{{"z", 1.0}}, 1.0}},
      {"q * d", q * 3.0, {{"x*y", 6.0}}, {{{"z", 3.0}}, 3.0}},
      {"d * q", 3.0 * q, {{"x*y", 6.0}}, {{{"z", 3.0}}, 3.0}},
      {"q / d", q / 2.0, {{"x*y", 1.0}}, {{{"z", 0.5}}, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(quad_terms(c.result), c.quadratic);
    EXPECT_EQ(contents(c.result.get_linear_part()), c.linear);
  }
  // None of the operators above changed q: every one of them built its result from a copy.
  EXPECT_EQ(quad_terms(q), (Terms{{"x*y", 2.0}}));
  EXPECT_EQ(contents(q.get_linear_part()), (LinearContents{{{"z", 1.0}}, 1.0}));
}

TEST(ClientQuadExpression, CompoundAssignmentsChangeEveryCopy) {
  ClientModel m;
  QuadExpression q(m.x, m.y, 1.0);
  // This copy shares q's storage, so every later compound change to q also shows through shared.
  const QuadExpression shared = q;
  q += QuadExpression(m.y, m.y, 2.0);
  q -= QuadExpression(m.x, m.y, 3.0);
  q += 4.0;
  q -= 1.0;
  q *= 2.0;
  q /= 4.0;
  // x*y: 1 - 3 = -2, then *2 = -4, then /4 = -1. y*y: 2 * 2 / 4 = 1. Constant: (4 - 1) * 2 / 4 =
  // 1.5.
  EXPECT_EQ(quad_terms(shared), (Terms{{"x*y", -1.0}, {"y*y", 1.0}}));
  EXPECT_EQ(contents(shared.get_linear_part()), (LinearContents{{}, 1.5}));
  q *= 0.0;  // no term is removed
  // -1 * 0 gives -0.0, which compares equal to 0.0; both terms stay in place.
  EXPECT_EQ(quad_terms(shared), (Terms{{"x*y", -0.0}, {"y*y", 0.0}}));
}

}  // namespace
}  // namespace velquora::test

// Linear expressions: terms, constant and the quadratic part in one storage,
// and the operators that build new expressions from copies.

#include <cmath>

#include "client_fixture.h"

namespace velquora::test {
namespace {

using Terms = std::vector<std::pair<std::string, double>>;

TEST(ClientLinearExpression, ConstructorsAndConstant) {
  ClientModel m;
  EXPECT_EQ(LinearExpression(0.0).get_constant(), 0.0);
  // A NaN constant is stored as given and is not refused.
  EXPECT_TRUE(std::isnan(LinearExpression(std::nan("")).get_constant()));
  const LinearExpression constant_only(4.0);
  // empty() looks only at terms, so a constant of 4 alone still counts as empty.
  EXPECT_TRUE(constant_only.empty());
  EXPECT_EQ(contents(LinearExpression(m.x, 2.0)), (LinearContents{{{"x", 2.0}}, 0.0}));
}

TEST(ClientLinearExpression, TermsMergeAndVanish) {
  ClientModel m;
  LinearExpression e;
  // Adding 2x, 0y and -2x merges the x terms to zero, which drops them. The zero y term is never
  // kept, so e ends empty.
  e.add_term(m.x, 2.0);
  e.add_term(m.y, 0.0);
  e.add_term(m.x, -2.0);
  EXPECT_TRUE(e.empty());

  e.add_term(m.x, 1.0);
  e.add_term(m.y, 3.0);
  // Terms keep insertion order, with x at index 0 and y at index 1. Term 1's variable index is 1.
  EXPECT_EQ(e.get_term_variable_idx(1), 1);
  // Unlike add_term, which drops zero coefficients, set_term_coeff keeps the term, so the count
  // stays 2.
  e.set_term_coeff(0, 0.0);  // kept at zero
  EXPECT_EQ(e.get_terms_count(), 2);
  // Removing term 0 drops x and leaves only 3y.
  e.remove_term(0);
  e.remove_variable(m.z);  // no term of z: nothing happens
  EXPECT_EQ(contents(e), (LinearContents{{{"y", 3.0}}, 0.0}));

  e.set_name("row");
  EXPECT_STREQ(e.get_name(), "row");
  // Both 5 and -1 fall outside the single remaining term.
  EXPECT_EQ(thrown([&] { e.get_term_coeff(5); }).get_code(), -1);
  EXPECT_EQ(thrown([&] { e.get_term_variable(-1); }).get_code(), -1);
}

TEST(ClientLinearExpression, RefusesRemovedAndForeignVariables) {
  ClientModel m;
  ClientModel other;
  LinearExpression e(m.x, 1.0);
  // The foreign add_term, the foreign += and the removed variable each throw -1, and e keeps its
  // single x term.
  EXPECT_EQ(thrown([&] { e.add_term(other.x, 1.0); }).get_code(), -1);
  EXPECT_EQ(thrown([&] { e += LinearExpression(other.y, 1.0); }).get_code(), -1);
  m.z.remove();
  EXPECT_EQ(thrown([&] { LinearExpression(m.z, 1.0); }).get_code(), -1);
  EXPECT_EQ(contents(e), (LinearContents{{{"x", 1.0}}, 0.0}));
}

TEST(ClientLinearExpression, CopyIsIndependentAndHandlesShare) {
  ClientModel m;
  LinearExpression e(m.x, 1.0);
  // Assignment shares storage, so shared sees the constant 5. copy() made separate storage, so its
  // constant stays at 0.
  const LinearExpression shared = e;
  const LinearExpression copy = e.copy();
  e += 5.0;
  EXPECT_EQ(shared.get_constant(), 5.0);
  EXPECT_EQ(copy.get_constant(), 0.0);
}

TEST(ClientLinearExpression, QuadraticPartIsAViewOfTheSameStorage) {
  ClientModel m;
  LinearExpression e(m.x, 1.0);
  // The quadratic part is a view. Adding x*y through it leaves the linear term count at 1, and the
  // term shows when the part is read again.
  e.get_quad_part().add_term(m.x, m.y, 3.0);
  EXPECT_EQ(e.get_terms_count(), 1);
  EXPECT_EQ(quad_terms(e.get_quad_part()), (Terms{{"x*y", 3.0}}));
}

TEST(ClientLinearExpression, ScalingKeepsTermsAndScalesTheQuadraticPartOnce) {
  ClientModel m;
  LinearExpression e = LinearExpression(m.x, 2.0) + 1.0;
  e.get_quad_part().add_term(m.x, m.y, 3.0);

  // Doubling 2x + 1 with 3xy gives 4x + 2 with 6xy. The quadratic part is scaled once, not twice.
  const LinearExpression doubled = e * 2.0;
  EXPECT_EQ(contents(doubled), (LinearContents{{{"x", 4.0}}, 2.0}));
  EXPECT_EQ(quad_terms(doubled.get_quad_part()), (Terms{{"x*y", 6.0}}));
  const LinearExpression negated = -e;
  EXPECT_EQ(contents(negated), (LinearContents{{{"x", -2.0}}, -1.0}));
  EXPECT_EQ(quad_terms(negated.get_quad_part()), (Terms{{"x*y", -3.0}}));
  EXPECT_EQ(contents(e), (LinearContents{{{"x", 2.0}}, 1.0}));  // operands unchanged

  // Multiplying by zero keeps the x term with coefficient 0 rather than removing it.
  e *= 0.0;
  EXPECT_EQ(contents(e), (LinearContents{{{"x", 0.0}}, 0.0}));
  e /= 0.0;  // floating-point rules, no exception
  // Dividing that 0 by 0 leaves a NaN coefficient.
  EXPECT_TRUE(std::isnan(e.get_term_coeff(0)));
}

TEST(ClientLinearExpression, OperatorsBuildFromCopies) {
  ClientModel m;
  const LinearExpression e = LinearExpression(m.x, 2.0) + 1.0;  // 2x + 1
  const LinearExpression f(m.y, 3.0);                           // 3y
  struct Case {
    const char* form;
    LinearExpression result;
    LinearContents expected;
  };
  // m.x + e merges into the existing term, giving 3x + 1. m.y - e negates e and adds y, giving -2x
  // + y - 1, and e / 2 halves term and constant to x + 0.5.
  const std::vector<Case> cases = {
      {"e + d", e + 4.0, {{{"x", 2.0}}, 5.0}},
      {"d + e", 4.0 + e, {{{"x", 2.0}}, 5.0}},
      {"e + v", e + m.y, {{{"x", 2.0}, {"y", 1.0}}, 1.0}},
      {"v + e", m.x + e, {{{"x", 3.0}}, 1.0}},
      {"e + f", e + f, {{{"x", 2.0}, {"y", 3.0}}, 1.0}},
      {"e - d", e - 4.0, {{{"x", 2.0}}, -3.0}},
      {"d - e", 4.0 - e, {{{"x", -2.0}}, 3.0}},
      {"-e", -e, {{{"x", -2.0}}, -1.0}},
      {"e - v", e - m.x, {{{"x", 1.0}}, 1.0}},
      {"v - e", m.y - e, {{{"x", -2.0}, {"y", 1.0}}, -1.0}},
      {"e - f", e - f, {{{"x", 2.0}, {"y", -3.0}}, 1.0}},
      {"e * d", e * 3.0, {{{"x", 6.0}}, 3.0}},
      {"d * e", 3.0 * e, {{{"x", 6.0}}, 3.0}},
      {"e / d", e / 2.0, {{{"x", 1.0}}, 0.5}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.form);
    EXPECT_EQ(contents(c.result), c.expected);
    // Every result has an interface of its own, distinct from e's.
    EXPECT_NE(c.result.get_interface(), e.get_interface());
  }
  EXPECT_EQ(contents(e), (LinearContents{{{"x", 2.0}}, 1.0}));
  EXPECT_EQ(contents(f), (LinearContents{{{"y", 3.0}}, 0.0}));
}

TEST(ClientLinearExpression, CompoundAssignmentsChangeEveryCopy) {
  ClientModel m;
  LinearExpression e(m.x, 1.0);
  const LinearExpression shared = e;
  e += m.y;
  e -= m.x;
  e += LinearExpression(m.z, 2.0);
  e -= 1.0;
  // The steps go x, x+y, y, y+2z, y+2z-1, and doubling gives 2y+4z-2. shared sees all of them
  // because each assignment works in place.
  e += e;  // its own terms, doubled
  EXPECT_EQ(contents(shared), (LinearContents{{{"y", 2.0}, {"z", 4.0}}, -2.0}));
}

}  // namespace
}  // namespace velquora::test

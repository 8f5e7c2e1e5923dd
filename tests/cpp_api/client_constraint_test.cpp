// Constraints made free from an expression and a sense, with live views on
// their row, and general constraints binding a variable to a tree.

#include "client_fixture.h"

namespace velquora::test {
namespace {

// Each sense sets one bound to the right-hand side 4 and leaves the other infinite; the range is
// upper minus lower, infinite one-sided and 0 for equal. The constant 1 is not moved across, so
// the bounds stay 4.
TEST(ClientConstraint, SenseGivesTheBounds) {
  ClientModel m;
  const LinearExpression e = LinearExpression(m.x, 1.0) + 1.0;
  struct Case {
    constraint_sense sense;
    double lower, upper, range;
  };
  for (const Case& c :
       {Case{less_equal, -kInf, 4.0, kInf}, Case{equal, 4.0, 4.0, 0.0}, Case{greater_equal, 4.0, kInf, kInf}}) {
    SCOPED_TRACE(c.sense);
    const Constraint row(e, c.sense, 4.0);
    EXPECT_EQ(row.get_lower_bound(), c.lower);
    EXPECT_EQ(row.get_upper_bound(), c.upper);
    EXPECT_EQ(row.get_range(), c.range);
    // The constant stays in the row.
    EXPECT_EQ(contents(row.get_linear_expression()), (LinearContents{{{"x", 1.0}}, 1.0}));
  }
}

// The row copies the expression when built: adding y to e afterwards leaves the row with one term,
// while the name set on e beforehand carries over.
TEST(ClientConstraint, CopiesTheExpressionAndKeepsItsName) {
  ClientModel m;
  LinearExpression e(m.x, 1.0);
  e.set_name("cap");
  const Constraint row(e, less_equal, 4.0);
  e.add_term(m.y, 1.0);
  EXPECT_EQ(row.get_linear_expression().get_terms_count(), 1);
  EXPECT_STREQ(row.get_name(), "cap");

  // The views are live.
  row.get_linear_expression().add_term(m.z, 2.0);
  // get_linear_expression returns a view on the row's own expression, so adding z through it, even
  // on a const row, changes the row.
  EXPECT_EQ(contents(row.get_linear_expression()), (LinearContents{{{"x", 1.0}, {"z", 2.0}}, 0.0}));
}

TEST(ClientConstraint, QuadraticConstraint) {
  ClientModel m;
  const Constraint row(QuadExpression(m.x, m.y, 2.0), greater_equal, 1.0);
  EXPECT_EQ(row.get_lower_bound(), 1.0);
  EXPECT_EQ(row.get_quad_expression().get_term_coeff(0), 2.0);
}

// set_range keeps the lower bound and moves the upper: 1 + 3 = 4. Setting the upper to 5 and then
// the lower to 2 gives range 3.
TEST(ClientConstraint, BoundsAndRangeAndTheirRefusals) {
  ClientModel m;
  Constraint row(LinearExpression(m.x, 1.0), greater_equal, 1.0);
  row.set_range(3.0);
  EXPECT_EQ(row.get_upper_bound(), 4.0);
  row.set_upper_bound(5.0);
  row.set_lower_bound(2.0);
  EXPECT_EQ(row.get_range(), 3.0);
  row.set_name("r");
  EXPECT_STREQ(row.get_name(), "r");

  Constraint free_row(LinearExpression(m.x, 1.0), less_equal, kInf);
  free_row.set_upper_bound(kInf);
  // With both bounds infinite, set_range is refused with code -1 and the interface's own error
  // text.
  const velquora_exception e = thrown([&] { free_row.set_range(1.0); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), free_row.get_interface()->GetErrorText());
}

TEST(ClientConstraint, NothingToBuildFromThrows) {
  const velquora_exception e =
      thrown([] { Constraint(LinearExpression(static_cast<ILinearExpression*>(nullptr)), equal, 0.0); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), client_text::kCannotCreateConstraint);
}

TEST(ClientGeneralConstraint, BindsAVariableToACopyOfTheTree) {
  ClientModel m;
  GeneralExpression g(m.y.get_interface());
  g += 1.0;
  GeneralConstraint bound(g, m.x, nullptr);
  // The constraint holds a copy of the tree, so adding 2 to g afterwards leaves its operand count
  // at 2.
  g += 2.0;
  EXPECT_EQ(bound.get_expression().get_expr_count(), 2);
  EXPECT_STREQ(bound.get_variable().get_name(), "x");
  bound.set_name("link");
  EXPECT_STREQ(bound.get_name(), "link");
}

TEST(ClientGeneralConstraint, ExpressionAndVariableOfTwoModelsThrow) {
  ClientModel m;
  ClientModel other;
  // The tree and the variable belong to different models, so the constraint cannot be made.
  const velquora_exception e = thrown([&] { GeneralConstraint(GeneralExpression(m.y.get_interface()), other.x, "g"); });
  EXPECT_EQ(e.get_code(), -1);
  EXPECT_STREQ(e.what(), client_text::kCannotCreateConstraint);
}

}  // namespace
}  // namespace velquora::test

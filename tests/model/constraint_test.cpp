/*
 * Tests ConstraintImpl both attached to a model row and free-standing: bounds from a sense and
 * right-hand side, SetRange and GetRange, what Remove leaves behind, name checks, view binding,
 * and the C functions. Each test builds a Fixture whose builder holds x and y. row() adds a model
 * row over them and wraps its index in an attached handle. Views returned by GetLinearExpression
 * or GetQuadExpression are separate objects and are released like the constraint.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "builder_fixture.h"
#include "model/constraint_impl.h"
#include "model/variable_impl.h"
#include "velquora/c/constraint.h"
#include "velquora/factories.h"

namespace velquora::test {
namespace {

using cpp_impl::ConstraintImpl;
using cpp_impl::VariableImpl;

constexpr double kInf = kVelquoraInf;

struct Fixture {
  std::shared_ptr<ModelBuilder> builder = new_builder();
  Owned<VariableImpl> x, y;
  Owned<ILinearExpression> x_plus_y = own(CreateLinearExpression());
  Fixture() {
    x = own(new VariableImpl(builder, add_variable(*builder, "x")));
    y = own(new VariableImpl(builder, add_variable(*builder, "y")));
    x_plus_y->AddTerm(x.get(), 1);
    x_plus_y->AddTerm(y.get(), 1);
  }
  // An attached handle on a new row with the terms of x + y.
  Owned<ConstraintImpl> row(const char* name, double lower, double upper) {
    record::LinearTerms row_terms;
    // Terms are (variable position, coefficient) pairs. Positions 0 and 1 are x and y because the
    // constructor adds them in that order, so this row mirrors x_plus_y.
    row_terms.linear = {{0, 1}, {1, 1}};
    return own(new ConstraintImpl(builder, builder->add_constraint(&row_terms, name, lower, upper)));
  }
};

TEST(Constraint, CreateFromAnExpressionAndASense) {
  Fixture f;
  struct Case {
    int sense;
    double lower, upper;
  };
  // The right-hand side 5 becomes the upper bound for less_equal, both bounds for equal and the
  // lower bound for greater_equal. 7 is none of these senses and gives a free row from -kInf to
  // kInf.
  const Case cases[] = {{less_equal, -kInf, 5}, {equal, 5, 5}, {greater_equal, 5, kInf}, {7, -kInf, kInf}};
  for (const Case& c : cases) {
    auto constraint = own(CreateConstraint(f.x_plus_y.get(), static_cast<constraint_sense>(c.sense), 5));
    ASSERT_NE(constraint, nullptr);
    EXPECT_EQ(constraint->GetLowerBound(), c.lower) << c.sense;
    EXPECT_EQ(constraint->GetUpperBound(), c.upper) << c.sense;
  }
  // Name and terms are taken when the constraint is made. Adding x again and renaming afterwards
  // leave it with two terms, x still at 1, and the name c1.
  f.x_plus_y->SetName("c1");
  auto constraint = own(CreateConstraint(f.x_plus_y.get(), less_equal, 5));
  f.x_plus_y->AddTerm(f.x.get(), 1);
  f.x_plus_y->SetName("changed");
  auto terms = own(constraint->GetLinearExpression());
  EXPECT_EQ(terms->GetTermsCount(), 2);
  EXPECT_EQ(terms->GetTermCoeff(0), 1);
  EXPECT_STREQ(constraint->GetName(), "c1");

  // The quadratic form copies the whole term store too.
  auto quad = own(f.x_plus_y->GetQuadPart());
  auto from_quad = own(CreateConstraint(quad.get(), equal, 1));
  EXPECT_EQ(own(from_quad->GetLinearExpression())->GetTermsCount(), 2);

  EXPECT_EQ(CreateConstraint(static_cast<ILinearExpression*>(nullptr), equal, 1), nullptr);
  EXPECT_EQ(CreateConstraint(static_cast<IQuadExpression*>(nullptr), equal, 1), nullptr);
}

TEST(Constraint, SetRangeNextToTheFiniteBound) {
  struct Case {
    double lower, upper, range;
    double new_lower, new_upper;
    const char* text;
  };
  const char* no_bounds = "Невозможно задать range для ограничения без заданных границ";
  // Traced cases. With only lower 2 finite, range 3 gives upper 5. With only upper 10, range 3
  // gives lower 7, while -3 makes 10 the lower bound and 13 the upper. With 2 and 9 both finite
  // the result hangs off 2: -3 gives [-1, 2] and 0 gives [2, 2]. With no finite bound nothing
  // changes and the error text is set.
  const Case cases[] = {
      {2, kInf, 3, 2, 5, ""}, {-kInf, 10, 3, 7, 10, ""}, {-kInf, 10, -3, 10, 13, ""},
      {2, 9, -3, -1, 2, ""},  {2, 9, 0, 2, 2, ""},       {-kInf, kInf, 3, -kInf, kInf, no_bounds},
  };
  for (const Case& c : cases) {
    Fixture f;
    auto constraint = f.row(nullptr, c.lower, c.upper);
    constraint->SetRange(c.range);
    EXPECT_STREQ(constraint->GetErrorText(), c.text);
    EXPECT_EQ(constraint->GetLowerBound(), c.new_lower) << c.lower << " " << c.upper << " " << c.range;
    EXPECT_EQ(constraint->GetUpperBound(), c.new_upper) << c.lower << " " << c.upper << " " << c.range;
  }
  Fixture f;
  // GetRange is upper minus lower. That gives 9 - 2 = 7, infinity when one side is infinite, and
  // NaN for kInf minus kInf.
  EXPECT_EQ(f.row(nullptr, 2, 9)->GetRange(), 7);
  EXPECT_EQ(f.row(nullptr, -kInf, 4)->GetRange(), kInf);
  EXPECT_TRUE(std::isnan(f.row(nullptr, kInf, kInf)->GetRange()));
}

TEST(Constraint, RemoveDetachesACopy) {
  Fixture f;
  auto constraint = f.row("keep", 1, 4);
  auto old_view = own(constraint->GetLinearExpression());
  // Removing an attached row deletes it from the builder. The handle becomes a detached copy that
  // keeps bounds, name and terms, with no error.
  constraint->Remove();
  EXPECT_EQ(constraint->GetErrorCode(), 0);
  EXPECT_EQ(f.builder->constraints.count(), 0);
  EXPECT_EQ(constraint->attached, 0);
  EXPECT_EQ(constraint->GetLowerBound(), 1);
  EXPECT_EQ(constraint->GetUpperBound(), 4);
  EXPECT_STREQ(constraint->GetName(), "keep");

  // Views made before still point at the removed row.
  EXPECT_EQ(old_view->GetTermsCount(), 0);
  EXPECT_STREQ(old_view->GetErrorText(), "Объект с индексом [0] удален");

  // New views see the copy, which keeps its terms and model.
  auto view = own(constraint->GetLinearExpression());
  EXPECT_EQ(view->GetTermsCount(), 2);
  // x merges into the copy's existing x term: 1 + 1 = 2 at index 0.
  view->AddTerm(f.x.get(), 1);
  EXPECT_EQ(view->GetTermCoeff(0), 2);
  constraint->Remove();
  EXPECT_EQ(constraint->GetErrorCode(), 0);
  // A free-standing constraint's name is not checked against the model.
  f.row("other", 0, 1);
  constraint->SetName("other");
  EXPECT_EQ(constraint->GetErrorCode(), 0);
}

TEST(Constraint, HandlesOfARowRemovedElsewhere) {
  Fixture f;
  auto first = f.row("r", 0, 1);
  // A second handle on the same row index. Once first removes the row, second finds it gone.
  auto second = own(new ConstraintImpl(f.builder, first->row));
  first->Remove();
  second->Remove();
  EXPECT_STREQ(second->GetErrorText(), "Объект с индексом [0] удален");
  // The failed Remove leaves second attached. Its getters fall back to 0.0 for the upper bound,
  // infinity for the range, and null for views and get_row.
  EXPECT_EQ(second->attached, 1);
  EXPECT_EQ(second->GetUpperBound(), 0.0);
  EXPECT_EQ(second->GetRange(), kInf);
  EXPECT_EQ(second->GetLinearExpression(), nullptr);
  EXPECT_EQ(second->get_row(), nullptr);
}

TEST(Constraint, AttachedNamesAreUniqueInTheModel) {
  Fixture f;
  auto a = f.row("a", 0, 1);
  auto b = f.row("b", 0, 1);
  // A name held by another row of the model is refused and the old name stays. A free name is
  // accepted, and the builder's name index then maps it to b's row.
  b->SetName("a");
  EXPECT_STREQ(b->GetErrorText(), "Ограничение с именем [a] уже есть присутствует");
  EXPECT_STREQ(b->GetName(), "b");
  b->SetName("c");
  EXPECT_EQ(f.builder->get_constraint_index("c"), b->row);
  // The row's view names the row.
  auto view = own(a->GetQuadExpression());
  // Fails because b took c above.
  view->SetName("c");
  EXPECT_STREQ(view->GetErrorText(), "Ограничение с именем [c] уже есть присутствует");
}

TEST(Constraint, FreeStandingViewsShareOneBinding) {
  Fixture f;
  Fixture other;
  auto empty = own(CreateLinearExpression());
  // Built from an empty expression, so the first term added through either view does the binding.
  auto constraint = own(CreateConstraint(empty.get(), less_equal, 1));
  auto first_view = own(constraint->GetLinearExpression());
  auto second_view = own(constraint->GetQuadExpression());
  first_view->AddTerm(f.x.get(), 1);
  // Binding one view bound the record: the other view refuses another model.
  second_view->AddTerm(other.x.get(), other.y.get(), 1);
  EXPECT_STREQ(second_view->GetErrorText(), "Невозможно добавить выражение из другой модели");
  // Removing x from its model drops x's term from views made afterwards, leaving none.
  f.x->Remove();
  auto later = own(constraint->GetLinearExpression());
  EXPECT_EQ(later->GetTermsCount(), 0);
}

TEST(Constraint, CFunctionsForwardToTheHandle) {
  Fixture f;
  VelquoraConstraint* c = Constraint_CreateFromLinear(f.x_plus_y.get(), greater_equal, 2);
  ASSERT_NE(c, nullptr);
  EXPECT_EQ(Constraint_GetLowerBound(c), 2);
  Constraint_SetUpperBound(c, 3);
  EXPECT_EQ(Constraint_GetRange(c), 1);
  Constraint_SetLowerBound(c, -kInf);
  Constraint_SetUpperBound(c, kInf);
  // With both bounds infinite, SetRange fails with code -1.
  Constraint_SetRange(c, 1);
  EXPECT_EQ(Constraint_GetErrorCode(c), -1);
  EXPECT_STREQ(Constraint_GetErrorText(c), "Невозможно задать range для ограничения без заданных границ");
  Constraint_SetName(c, "named");
  EXPECT_STREQ(Constraint_GetName(c), "named");
  VelquoraLinearExpression* e = Constraint_GetLinearExpression(c);
  EXPECT_EQ(LinearExpression_GetTermsCount(e), 2);
  LinearExpression_Release(e);
  Constraint_Remove(c);  // free-standing: nothing
  EXPECT_EQ(Constraint_GetErrorCode(c), 0);
  Constraint_Release(c);

  auto attached = f.row("r", 0, 1);
  // release hands the handle to the C side, so Constraint_Release below frees it and Owned no
  // longer does.
  VelquoraConstraint* handle = attached.release();
  Constraint_Remove(handle);
  EXPECT_EQ(f.builder->constraints.count(), 0);
  VelquoraQuadExpression* q = Constraint_GetQuadExpression(handle);
  EXPECT_EQ(QuadExpression_GetTermsCount(q), 0);
  QuadExpression_Release(q);
  Constraint_Release(handle);
  EXPECT_EQ(Constraint_CreateFromQuad(nullptr, equal, 0), nullptr);
}

}  // namespace
}  // namespace velquora::test

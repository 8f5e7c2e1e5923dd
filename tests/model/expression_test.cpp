/*
 * Tests linear and quadratic expression handles over a shared term store. Covered: merging of
 * repeated terms, dropping of cancelled or tiny coefficients, term removal, index checks, and
 * refusal of foreign or removed variables. Also covered: scaled merges into another expression or
 * itself, and views over the model's objective and rows. A linear handle and the quad part it
 * returns share storage, so edits through either show in both. The store binds to a builder on the
 * first term actually added. Failed calls set code -1 and a text on the handle, and a later
 * successful call such as GetTermsCount resets the code to 0.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "builder_fixture.h"
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/quad_expression_impl.h"
#include "model/variable_impl.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"
#include "velquora/factories.h"

namespace velquora::test {
namespace {

using cpp_impl::LinearExpressionImpl;
using cpp_impl::QuadExpressionImpl;
using cpp_impl::VariableImpl;

using LinearTermList = std::vector<std::pair<int, double>>;

// Collects (variable position, coefficient) pairs in storage order, so comparisons also check
// where removals and merges put each term.
LinearTermList linear_terms(ILinearExpression* e) {
  LinearTermList out;
  for (int i = 0; i < e->GetTermsCount(); ++i) out.emplace_back(e->GetTermVariableIndex(i), e->GetTermCoeff(i));
  return out;
}

// A builder with variables x, y, z at positions 0, 1, 2 and handles on them.
struct Fixture {
  std::shared_ptr<ModelBuilder> builder = new_builder();
  Owned<VariableImpl> x, y, z;
  Fixture() {
    x = own(new VariableImpl(builder, add_variable(*builder, "x")));
    y = own(new VariableImpl(builder, add_variable(*builder, "y")));
    z = own(new VariableImpl(builder, add_variable(*builder, "z")));
  }
};

TEST(LinearExpression, MergingDropsCoefficientsBelowTheThreshold) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 0.0);  // zero: no change, no binding
  EXPECT_EQ(static_cast<LinearExpressionImpl*>(e.get())->shared_data->builder, nullptr);
  e->AddTerm(f.x.get(), 1);
  // 1 then -1 sum to zero, so the term is removed rather than kept with coefficient 0.
  e->AddTerm(f.x.get(), -1);
  EXPECT_EQ(e->GetTermsCount(), 0);
  // 1e-15 is dropped on arrival. 2 plus (-2 + 1e-15) leaves a residue near 1e-15 that is dropped
  // the same way.
  e->AddTerm(f.y.get(), 1e-15);
  EXPECT_EQ(e->GetTermsCount(), 0);
  e->AddTerm(f.y.get(), 2);
  e->AddTerm(f.y.get(), -2 + 1e-15);
  EXPECT_EQ(e->GetTermsCount(), 0);

  // A coefficient set explicitly stays, however small.
  e->AddTerm(f.z.get(), 1);
  // z, the only term, sits at index 0. Even 0.0 stays here, whereas an AddTerm merge reaching zero
  // removes the term.
  e->SetTermCoeff(0, 1e-20);
  e->SetTermCoeff(0, 0.0);
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{2, 0.0}}));
  EXPECT_EQ(e->GetErrorCode(), 0);
}

TEST(LinearExpression, RemoveTermMovesTheLastTermIntoTheGap) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 1);
  e->AddTerm(f.y.get(), 2);
  e->AddTerm(f.z.get(), 3);
  // Removing index 0 moves the last term, z, into slot 0 instead of shifting y down.
  e->RemoveTerm(0);
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{2, 3}, {1, 2}}));
  // The handle's index follows the move: z merges where it now is.
  e->AddTerm(f.z.get(), 1);
  e->RemoveVariable(f.y.get());
  e->RemoveVariable(f.x.get());  // no term: nothing, no error
  EXPECT_EQ(e->GetErrorCode(), 0);
  // z merged in slot 0 as 3 + 1 = 4, and removing y left z alone.
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{2, 4}}));
  e->RemoveVariable(nullptr);
  EXPECT_STREQ(e->GetErrorText(), "Передан невалидный объект переменной для удаления");
}

TEST(LinearExpression, TermIndexChecks) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 1);
  // Out-of-range indices on either side return -1, 0.0 or null and set an error naming the index.
  EXPECT_EQ(e->GetTermVariableIndex(-1), -1);
  EXPECT_STREQ(e->GetErrorText(), "Неверный индекс выражения [-1]");
  EXPECT_EQ(e->GetTermCoeff(1), 0.0);
  EXPECT_STREQ(e->GetErrorText(), "Неверный индекс выражения [1]");
  EXPECT_EQ(e->GetTermVariable(1), nullptr);
  e->RemoveTerm(5);
  EXPECT_EQ(e->GetErrorCode(), -1);
  // A successful call clears the error left by the failed RemoveTerm, which changed nothing.
  EXPECT_EQ(e->GetTermsCount(), 1);
  EXPECT_EQ(e->GetErrorCode(), 0);
}

TEST(LinearExpression, TermsOfOtherModelsAndRemovedVariablesAreRefused) {
  Fixture f;
  Fixture other;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 1);
  // The first term bound e to f's builder, so a variable of other's builder is refused.
  e->AddTerm(other.x.get(), 1);
  EXPECT_STREQ(e->GetErrorText(), "Невозможно добавить выражение из другой модели");

  f.y->Remove();
  e->AddTerm(f.y.get(), 1);
  EXPECT_STREQ(e->GetErrorText(), "Невозможно добавить удаленную переменную");
  // Position 99 was never given out by the builder, so it gets an index error. None of the three
  // refusals changed the terms.
  auto stray = own(new VariableImpl(f.builder, 99));
  e->AddTerm(stray.get(), 1);
  EXPECT_STREQ(e->GetErrorText(), "Неверный индекс объекта [99]");
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{0, 1}}));

  // A removed variable also refuses to bind a new expression.
  auto fresh = own(CreateLinearExpression());
  fresh->AddTerm(f.y.get(), 1);
  EXPECT_STREQ(fresh->GetErrorText(), "Невозможно добавить удаленную переменную");
  EXPECT_EQ(static_cast<LinearExpressionImpl*>(fresh.get())->shared_data->builder, nullptr);
}

TEST(LinearExpression, AddExpressionScalesAndMerges) {
  Fixture f;
  auto e = own(CreateLinearExpression());  // 3x + 1
  e->AddTerm(f.x.get(), 3);
  e->AddConstant(1);
  auto target = own(CreateLinearExpression());  // x
  target->AddTerm(f.x.get(), 1);
  // target = x + 2 * (3x + 1). x's coefficient is 1 + 6 = 7 and the constant 0 + 2 = 2.
  target->AddExpression(e.get(), 2);
  EXPECT_EQ(linear_terms(target.get()), (LinearTermList{{0, 7}}));
  EXPECT_EQ(target->GetConstant(), 2);

  auto empty = own(CreateLinearExpression());
  // Into an empty expression the scaled term is simply appended as 6x.
  empty->AddExpression(e.get(), 2);
  EXPECT_EQ(linear_terms(empty.get()), (LinearTermList{{0, 6}}));

  // A multiplier of 0 changes nothing.
  empty->AddExpression(e.get(), 0);
  EXPECT_EQ(linear_terms(empty.get()), (LinearTermList{{0, 6}}));
  EXPECT_EQ(empty->GetErrorCode(), 0);

  // A zero coefficient of a variable absent here is appended as it is.
  e->SetTermCoeff(0, 0.0);
  auto with_y = own(CreateLinearExpression());
  with_y->AddTerm(f.y.get(), 1);
  // e's x term now has coefficient 0. with_y has no x, so the merge appends (0, 0) after y instead
  // of dropping it.
  with_y->AddExpression(e.get(), 1);
  EXPECT_EQ(linear_terms(with_y.get()), (LinearTermList{{1, 1}, {0, 0}}));

  with_y->AddExpression(nullptr, 1);
  EXPECT_STREQ(with_y->GetErrorText(), "Невалидный объект выражения");
}

TEST(LinearExpression, AddExpressionOfAnotherModel) {
  Fixture f;
  Fixture other;
  auto mine = own(CreateLinearExpression());
  mine->AddTerm(f.x.get(), 1);
  auto theirs = own(CreateLinearExpression());
  theirs->AddTerm(other.x.get(), 1);
  theirs->AddConstant(5);
  // theirs is bound to other's builder, so the whole merge is refused: neither x nor the constant
  // 5 reaches mine.
  mine->AddExpression(theirs.get(), 1);
  EXPECT_STREQ(mine->GetErrorText(), "Невозможно добавить выражение из другой модели");
  EXPECT_EQ(linear_terms(mine.get()), (LinearTermList{{0, 1}}));
  EXPECT_EQ(mine->GetConstant(), 0);

  auto constant_only = own(CreateLinearExpression());
  constant_only->AddConstant(5);
  // A constant-only expression is accepted into bound mine: 0 + 2 * 5 = 10.
  mine->AddExpression(constant_only.get(), 2);
  EXPECT_EQ(mine->GetErrorCode(), 0);
  EXPECT_EQ(mine->GetConstant(), 10);
}

TEST(LinearExpression, SelfAddExpressionDoublesOrCancels) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 1);
  e->AddTerm(f.y.get(), 2);
  e->AddConstant(3);
  auto q = own(e->GetQuadPart());
  q->AddTerm(f.x.get(), f.y.get(), 4);
  // e adds itself once. x 1, y 2, constant 3 and the shared quad part's x*y 4 all double, to 2, 4,
  // 6 and 8.
  e->AddExpression(e.get(), 1);
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{0, 2}, {1, 4}}));
  EXPECT_EQ(e->GetConstant(), 6);
  EXPECT_EQ(q->GetTermCoeff(0), 8);

  // Through another handle over the same data, with -1: nothing is left.
  auto same = own(q->GetLinearPart());
  e->AddExpression(same.get(), -1);
  EXPECT_EQ(e->GetTermsCount(), 0);
  EXPECT_EQ(q->GetTermsCount(), 0);
  EXPECT_EQ(e->GetConstant(), 0);
}

TEST(QuadExpression, PairsMergeWhicheverWayRound) {
  Fixture f;
  auto q = own(CreateQuadExpression());
  // (x, y) and (y, x) name one term: 1 + 2 = 3, stored under the first order given, positions 0
  // and 1.
  q->AddTerm(f.x.get(), f.y.get(), 1);
  q->AddTerm(f.y.get(), f.x.get(), 2);
  q->AddTerm(f.x.get(), f.x.get(), 1);
  ASSERT_EQ(q->GetTermsCount(), 2);
  EXPECT_EQ(q->GetTermVariable1Index(0), 0);
  EXPECT_EQ(q->GetTermVariable2Index(0), 1);
  EXPECT_EQ(q->GetTermCoeff(0), 3);
  EXPECT_EQ(q->GetTermVariable1Index(1), q->GetTermVariable2Index(1));
  // -3 cancels x*y to zero, so it is removed, and a 1e-15 pair is dropped on arrival, leaving only
  // x*x.
  q->AddTerm(f.y.get(), f.x.get(), -3);
  EXPECT_EQ(q->GetTermsCount(), 1);
  q->AddTerm(f.y.get(), f.z.get(), 1e-15);
  EXPECT_EQ(q->GetTermsCount(), 1);

  Fixture other;
  q->AddTerm(f.x.get(), other.y.get(), 1);
  EXPECT_STREQ(q->GetErrorText(), "Невозможно добавить выражение из другой модели");
  auto unbound = own(CreateQuadExpression());
  // A pair mixing two builders is refused even on an unbound expression, and nothing is added.
  unbound->AddTerm(other.x.get(), f.y.get(), 1);
  EXPECT_STREQ(unbound->GetErrorText(), "Невозможно добавить выражение из другой модели");
  EXPECT_EQ(unbound->GetTermsCount(), 0);
}

TEST(QuadExpression, AddExpressionMergesAndDropsCancelledTerms) {
  Fixture f;
  auto source = own(CreateQuadExpression());
  source->AddTerm(f.y.get(), f.x.get(), 2);
  source->AddTerm(f.z.get(), f.z.get(), 1);
  auto source_linear = own(source->GetLinearPart());
  source_linear->AddTerm(f.x.get(), 1);
  source_linear->AddConstant(4);

  auto q = own(CreateQuadExpression());
  q->AddTerm(f.x.get(), f.y.get(), 1);
  q->AddTerm(f.x.get(), f.z.get(), 5);
  q->SetTermCoeff(1, 1e-20);  // set explicitly: kept by later merges
  // q = xy + 1e-20 xz and source = 2yx + zz + x + 4, times -0.5. xy gets 1 - 1 = 0 and is removed.
  // zz comes in with -0.5 and ends at index 0. xz has no partner and keeps 1e-20.
  q->AddExpression(source.get(), -0.5);
  ASSERT_EQ(q->GetTermsCount(), 2);  // x*y cancelled, x*z kept, z*z appended
  EXPECT_EQ(q->GetTermCoeff(0), -0.5);
  EXPECT_EQ(q->GetTermVariable1Index(0), 2);
  EXPECT_EQ(q->GetTermCoeff(1), 1e-20);
  auto linear = own(q->GetLinearPart());
  // The linear part merges the same way: x gets -0.5 and the constant 4 * -0.5 = -2.
  EXPECT_EQ(linear_terms(linear.get()), (LinearTermList{{0, -0.5}}));
  EXPECT_EQ(linear->GetConstant(), -2);
}

TEST(Expression, ViewsOfOneStorageSeeEachOther) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  auto q = own(e->GetQuadPart());
  // q is the quad part of e's store, so terms, constant and name set through one handle show
  // through every other.
  q->AddTerm(f.x.get(), f.y.get(), 1);
  auto fresh = own(e->GetQuadPart());
  EXPECT_EQ(fresh->GetTermsCount(), 1);
  e->SetConstant(7);
  auto back = own(q->GetLinearPart());
  EXPECT_EQ(back->GetConstant(), 7);
  q->SetName("shared");
  EXPECT_STREQ(e->GetName(), "shared");

  // A handle's term index stays right when another view changed the terms.
  e->AddTerm(f.x.get(), 1);
  e->AddTerm(f.y.get(), 1);
  back->RemoveTerm(0);  // y moves to 0
  back->AddTerm(f.z.get(), 1);
  // Stored terms are now y then z at slots 0 and 1. e's y and z merge there, each 1 + 1 = 2.
  e->AddTerm(f.y.get(), 1);
  e->AddTerm(f.z.get(), 1);
  EXPECT_EQ(linear_terms(e.get()), (LinearTermList{{1, 2}, {2, 2}}));
}

TEST(Expression, ObjectiveViewEditsTheModelInPlace) {
  Fixture f;
  // A view over the builder's objective has no store of its own. Writes land in model->objective,
  // and direct changes to the model show in the view.
  auto objective = own(cpp_impl::make_linear_view(cpp_impl::make_objective_data(f.builder)));
  objective->AddTerm(f.x.get(), 2);
  objective->SetConstant(3);
  EXPECT_EQ(f.builder->model->objective.linear.size(), 1u);
  EXPECT_EQ(f.builder->model->objective.constant, 3);
  f.builder->model->objective.linear.push_back({1, 5});
  EXPECT_EQ(objective->GetTermsCount(), 2);

  objective->SetName("cost");
  // The objective's name is kept in the global names holder under name_id. A name a constraint
  // already has is refused.
  EXPECT_STREQ(get_names_holder()->get_name(f.builder->model->objective.name_id), "cost");
  f.builder->add_constraint(nullptr, "row", 0, 1);
  objective->SetName("row");
  EXPECT_STREQ(objective->GetErrorText(), "Имя [row] уже есть у ограничения и не может быть присвоено целевой функции");
}

TEST(Expression, RemovedVariablesInViews) {
  Fixture f;
  auto& objective = f.builder->model->objective;
  // x, at position 0, appears in two linear terms and in the quadratic x*y.
  objective.linear = {{0, 1}, {1, 1}, {2, 1}, {0, 2}};
  objective.quadratic = {{0, 1, 1}, {2, 2, 1}};
  auto before = own(cpp_impl::make_linear_view(cpp_impl::make_objective_data(f.builder)));
  auto quad_before = own(cpp_impl::make_quad_view(cpp_impl::make_objective_data(f.builder)));
  // Views made before the removal keep the old terms but refuse to report x.
  f.x->Remove();
  EXPECT_EQ(before->GetTermVariable(0), nullptr);
  EXPECT_STREQ(before->GetErrorText(), "Переменная удалена из выражения");
  // Nor its position, which may be another variable's index by now.
  EXPECT_EQ(before->GetTermVariableIndex(0), -1);
  EXPECT_STREQ(before->GetErrorText(), "Переменная удалена из выражения");
  EXPECT_EQ(quad_before->GetTermVariable1Index(0), -1);
  EXPECT_STREQ(quad_before->GetErrorText(), "Переменная удалена из выражения");
  // Only the removed side of a pair fails: the second variable of x*y is still y at position 1,
  // with no error.
  EXPECT_EQ(quad_before->GetTermVariable2Index(0), 1);
  EXPECT_EQ(quad_before->GetErrorCode(), 0);
  auto var = own(before->GetTermVariable(1));
  EXPECT_STREQ(var->GetName(), "y");

  // A new view drops every term of the removed variable.
  auto after = own(cpp_impl::make_linear_view(cpp_impl::make_objective_data(f.builder)));
  // Both x terms are gone and z now comes before y.
  EXPECT_EQ(linear_terms(after.get()), (LinearTermList{{2, 1}, {1, 1}}));
  auto quad = own(cpp_impl::make_quad_view(cpp_impl::make_objective_data(f.builder)));
  // Of x*y and z*z, only z*z is left.
  EXPECT_EQ(quad->GetTermsCount(), 1);
  EXPECT_EQ(quad->GetTermVariable1Index(0), 2);
}

TEST(Expression, FreeCopyIsIndependentAndKeepsTheModel) {
  Fixture f;
  auto e = own(CreateLinearExpression());
  e->AddTerm(f.x.get(), 1);
  e->SetName("src");
  // The copy gets its own store, so its edits leave e alone, but it keeps e's name and builder
  // binding.
  auto copy = own(e->CreateFreeCopy());
  copy->AddTerm(f.y.get(), 1);
  copy->SetConstant(4);
  EXPECT_EQ(e->GetTermsCount(), 1);
  EXPECT_EQ(e->GetConstant(), 0);
  EXPECT_STREQ(copy->GetName(), "src");
  EXPECT_EQ(static_cast<LinearExpressionImpl*>(copy.get())->shared_data->builder, f.builder);

  // A copy taken from the quad part is just as separate from e.
  auto quad_copy = own(own(e->GetQuadPart())->CreateFreeCopy());
  quad_copy->AddTerm(f.x.get(), f.x.get(), 1);
  EXPECT_EQ(own(e->GetQuadPart())->GetTermsCount(), 0);
}

TEST(Expression, ViewOfARemovedRowFails) {
  Fixture f;
  const std::int32_t row = f.builder->add_constraint(nullptr, "r", 0, 1);
  // A row view writes straight into the builder's constraint record for that row.
  auto view = own(cpp_impl::make_linear_view(cpp_impl::make_row_data(f.builder, row)));
  view->AddTerm(f.x.get(), 1);
  EXPECT_EQ(f.builder->get_constraint_record(row).expression.linear.size(), 1u);
  f.builder->remove_constraint(row);
  // Once the row is removed every call fails with the removed-object error: no terms, no copy, no
  // name.
  EXPECT_EQ(view->GetTermsCount(), 0);
  EXPECT_STREQ(view->GetErrorText(), "Объект с индексом [0] удален");
  EXPECT_EQ(view->CreateFreeCopy(), nullptr);
  EXPECT_EQ(view->GetErrorCode(), -1);
  EXPECT_EQ(view->GetName(), nullptr);
}

TEST(Expression, CFunctionsForwardToTheHandles) {
  Fixture f;
  VelquoraLinearExpression* e = LinearExpression_Create();
  LinearExpression_AddTerm(e, f.x.get(), 3);
  // 3 and -3 + 1e-15 cancel as in the C++ tests, leaving no term.
  LinearExpression_AddTerm(e, f.x.get(), -3 + 1e-15);
  EXPECT_EQ(LinearExpression_GetTermsCount(e), 0);
  LinearExpression_AddTerm(e, f.y.get(), 2);
  LinearExpression_AddConstant(e, 1);
  // Self-add through the C wrapper doubles y to 4 and the constant 1 to 2.
  LinearExpression_AddExpression(e, e, 1);
  EXPECT_EQ(LinearExpression_GetTermCoeff(e, 0), 4);
  EXPECT_EQ(LinearExpression_GetConstant(e), 2);
  LinearExpression_GetTermCoeff(e, 3);
  EXPECT_EQ(LinearExpression_GetErrorCode(e), -1);
  EXPECT_STREQ(LinearExpression_GetErrorText(e), "Неверный индекс выражения [3]");
  LinearExpression_SetName(e, "c_expr");

  VelquoraQuadExpression* q = LinearExpression_GetQuadPart(e);
  QuadExpression_AddTerm(q, f.x.get(), f.y.get(), 1);
  QuadExpression_AddTerm(q, f.y.get(), f.x.get(), 1);
  EXPECT_EQ(QuadExpression_GetTermCoeff(q, 0), 2);
  VelquoraQuadExpression* copy = QuadExpression_CreateFreeCopy(q);
  // The copy cancels itself to zero terms, while q, a separate store, keeps its one term.
  QuadExpression_AddExpression(copy, copy, -1);
  EXPECT_EQ(QuadExpression_GetTermsCount(copy), 0);
  EXPECT_EQ(QuadExpression_GetTermsCount(q), 1);
  VelquoraLinearExpression* copy_linear = QuadExpression_GetLinearPart(copy);
  // The copy keeps the name set on e. Its constant is 0 because the self-add with -1 also
  // cancelled the copied constant 2.
  EXPECT_STREQ(LinearExpression_GetName(copy_linear), "c_expr");
  EXPECT_EQ(LinearExpression_GetConstant(copy_linear), 0);
  VelquoraVariable* v = QuadExpression_GetTermVariable2(q, 0);
  EXPECT_STREQ(v->GetName(), "y");

  // Each handle returned by the C functions, v included, is released once.
  v->Release();
  LinearExpression_Release(copy_linear);
  QuadExpression_Release(copy);
  QuadExpression_Release(q);
  LinearExpression_Release(e);
}

}  // namespace
}  // namespace velquora::test

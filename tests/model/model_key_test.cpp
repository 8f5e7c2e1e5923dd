// model_key: a model and every handle of its contents give one key, handles
// of no model give none, and a read or Clear gives the model a new key while
// its old handles keep the old one.

#include <gtest/gtest.h>

#include <fstream>

#include "general_tree_fixture.h"
#include "tests/support/scratch_folder.h"
#include "velquora/model_key.h"

namespace velquora::test {
namespace {

// The model, its variables, expressions built from them, rows, the objective, general trees and
// their parts all give one key.
TEST(ModelKeyTest, EveryHandleOfAModelGivesItsKey) {
  SmallModel m(2);
  IModel& model = *m.model;
  const void* key = model_key(&model);
  ASSERT_NE(key, nullptr);

  auto sum = own(CreateLinearExpression());
  sum->AddTerm(m.vars[0].get(), 1.0);
  auto square = own(CreateQuadExpression());
  square->AddTerm(m.vars[0].get(), m.vars[1].get(), 1.0);
  auto row = own(model.AddConstraintLinear1(sum.get(), less_equal, "r", 4.0));
  // A free row, added to no model, still gives the key through the model variable in its
  // expression.
  auto free_row = own(CreateConstraint(sum.get(), greater_equal, 1.0));
  auto tree = own(CreateGeneralExpression(plus));
  tree->AddExpr(m.var(1).get());
  auto general = own(model.AddGeneralConstraint(tree.get(), m.vars[0].get(), "g"));

  EXPECT_EQ(model_key(m.vars[1].get()), key);
  EXPECT_EQ(model_key(sum.get()), key);
  EXPECT_EQ(model_key(square.get()), key);
  EXPECT_EQ(model_key(row.get()), key);
  EXPECT_EQ(model_key(own(row->GetLinearExpression()).get()), key);
  EXPECT_EQ(model_key(own(model.GetObjective()).get()), key);
  EXPECT_EQ(model_key(free_row.get()), key);
  EXPECT_EQ(model_key(tree.get()), key);
  EXPECT_EQ(model_key(own(tree->GetExpr(0)).get()), key);
  EXPECT_EQ(model_key(general.get()), key);
  EXPECT_EQ(model_key(own(general->GetExpression()).get()), key);

  // A second model has its own key, and its variables give that key, not the first model's.
  SmallModel other(1);
  EXPECT_NE(model_key(other.model.get()), key);
  EXPECT_EQ(model_key(other.vars[0].get()), model_key(other.model.get()));
}

// An expression or tree with no model variable in it gives a null key, and null pointers of any
// handle type do the same.
TEST(ModelKeyTest, HandlesOfNoModelGiveNone) {
  SmallModel m(1);
  auto constant = own(CreateLinearExpression());
  constant->AddConstant(0.5);
  auto free_row = own(CreateConstraint(constant.get(), less_equal, 1.0));
  auto tree = own(CreateGeneralExpression(plus));
  tree->AddExpr(own(CreateGeneralExpression(2.0)).get());
  EXPECT_EQ(model_key(constant.get()), nullptr);
  EXPECT_EQ(model_key(own(CreateQuadExpression()).get()), nullptr);
  EXPECT_EQ(model_key(free_row.get()), nullptr);
  EXPECT_EQ(model_key(tree.get()), nullptr);
  EXPECT_EQ(model_key(static_cast<const IModel*>(nullptr)), nullptr);
  EXPECT_EQ(model_key(static_cast<const IVariable*>(nullptr)), nullptr);

  // A view binds the free row it shows: the row then gives the model's key.
  own(free_row->GetLinearExpression())->AddTerm(m.vars[0].get(), 1.0);
  EXPECT_EQ(model_key(free_row.get()), model_key(m.model.get()));
}

// Read and Clear each give the model a new key; handles taken before keep the key the model had
// when they were taken.
TEST(ModelKeyTest, ReadAndClearGiveTheModelNewContents) {
  ScratchFolder folder;
  const std::string path = folder.file("m.lp");
  std::ofstream(path) << "Minimize\n obj: x\nSubject To\n c: x >= 1\nEnd\n";
  SmallModel m(1);
  IModel& model = *m.model;
  const void* before_read = model_key(&model);
  model.Read(path.c_str());
  ASSERT_EQ(model.GetErrorCode(), 0) << model.GetErrorText();
  const void* after_read = model_key(&model);
  EXPECT_NE(after_read, before_read);
  // The handle from before the read still gives the old key.
  EXPECT_EQ(model_key(m.vars[0].get()), before_read);
  EXPECT_EQ(model_key(own(model.GetVariable(0)).get()), after_read);

  auto x = own(model.GetVariable(0));
  model.Clear();
  EXPECT_NE(model_key(&model), after_read);
  // Clear gives the model a third key, while x keeps the key of the read.
  EXPECT_EQ(model_key(x.get()), after_read);
}

}  // namespace
}  // namespace velquora::test

// General constraints: free-standing ones, adding to a model with its
// checks, finding by index and name, renaming and removal.

#include <gtest/gtest.h>

#include "general_tree_fixture.h"
#include "model/general_constraint_impl.h"
#include "model/model_builder.h"
#include "velquora/c/general_constraint.h"

namespace velquora::test {
namespace {

// Each test gets a fresh SmallModel; model refers into m, so every call in a test works on that
// one model.
struct GeneralConstraintTest : ::testing::Test {
  SmallModel m{3};
  IModel& model = *m.model;

  // exp(v1) + 2
  Owned<IGeneralExpression> tree() {
    // Each call builds a new tree, so callers never share nodes. The child handles made inline are
    // released at the end of each statement, after AddExpr has used them.
    auto sum = own(CreateGeneralExpression(plus));
    sum->AddExpr(own(CreateGeneralExpression(func_exp, m.var(1).get())).get());
    sum->AddExpr(own(CreateGeneralExpression(2.0)).get());
    return sum;
  }
  Owned<IGeneralConstraint> add(const char* name) {
    // The tree is a temporary destroyed after the call. That works because the model keeps its own
    // copy, as HandlesAreViewsOfTheModelsConstraint shows.
    return own(model.AddGeneralConstraint(tree().get(), m.vars[0].get(), name));
  }
  // The std::string is built before the temporary handle is destroyed at the end of the full
  // expression.
  std::string name_at(int index) { return own(model.GetGeneralConstraint(index))->GetName(); }
};

TEST_F(GeneralConstraintTest, FreeStandingConstraints) {
  auto free = own(CreateGeneralConstraint(tree().get(), m.vars[0].get(), nullptr));
  ASSERT_NE(free, nullptr);
  // No name gives an empty one. A leading blank, which the model refuses, is kept outside it.
  EXPECT_STREQ(free->GetName(), "");
  auto blank = own(CreateGeneralConstraint(own(CreateGeneralExpression(1.0)).get(), m.vars[2].get(), " b"));
  EXPECT_STREQ(blank->GetName(), " b");

  SmallModel other(1);
  // The tree uses m's variable, so pairing it with other's variable fails. A null expression or
  // null variable fails too.
  EXPECT_EQ(CreateGeneralConstraint(tree().get(), other.vars[0].get(), "x"), nullptr);
  EXPECT_EQ(CreateGeneralConstraint(nullptr, m.vars[0].get(), "x"), nullptr);
  EXPECT_EQ(GeneralConstraint_Create(tree().get(), nullptr, "x"), nullptr);

  // Outside a model a handle cannot be removed; any name is taken.
  free->Remove();
  EXPECT_EQ(error_of(*free), catalog_text(397));
  free->SetName("anything");
  EXPECT_STREQ(free->GetName(), "anything");

  // A model takes a copy; later changes through the handle stay outside.
  model.AddGeneralConstraintObject(free.get());
  // Adding the same handle twice gives two copies with no error. The name is not checked for
  // clashes here, though SetName refuses a taken name in RenameAndRemove.
  model.AddGeneralConstraintObject(free.get());
  EXPECT_EQ(model.GetErrorCode(), 0);
  own(free->GetExpression())->AddExpr(own(CreateGeneralExpression(5.0)).get());
  EXPECT_EQ(model.GetGeneralConstraintsCount(), 2);
  EXPECT_EQ(render(*own(own(model.GetGeneralConstraint(0))->GetExpression())), "plus[exp[v1],2]");
  EXPECT_EQ(render(*own(free->GetExpression())), "plus[exp[v1],2,5]");

  auto foreign = own(CreateGeneralConstraint(own(CreateGeneralExpression(1.0)).get(), other.vars[0].get(), "o"));
  // A constraint over other's variable and a null handle are refused with different catalog
  // entries, and the count stays 2.
  model.AddGeneralConstraintObject(foreign.get());
  EXPECT_EQ(error_of(model), catalog_text(405));
  model.AddGeneralConstraintObject(nullptr);
  EXPECT_EQ(error_of(model), catalog_text(402));
  EXPECT_EQ(model.GetGeneralConstraintsCount(), 2);
}

TEST_F(GeneralConstraintTest, AddFindAndNames) {
  auto first = add(nullptr);
  ASSERT_NE(first, nullptr);
  const std::string generated = first->GetName();
  // Without a name the model generates one starting with GC#, which can be looked up like any
  // other.
  EXPECT_EQ(generated.rfind("GC#", 0), 0u);
  EXPECT_NE(own(model.GetGeneralConstraintByName(generated.c_str())), nullptr);

  add("g");
  // A second g is accepted. Lookup by g then returns the one at index 2, the later of the two.
  add("g");
  EXPECT_EQ(model.GetGeneralConstraintsCount(), 3);
  auto found = own(model.GetGeneralConstraintByName("g"));
  EXPECT_EQ(dynamic_cast<cpp_impl::GeneralConstraintWrapper&>(*found).record,
            dynamic_cast<cpp_impl::GeneralConstraintWrapper&>(*own(model.GetGeneralConstraint(2))).record);

  // Both -1 and one past the last index are refused with the index in the text.
  for (int index : {-1, 3}) {
    EXPECT_EQ(model.GetGeneralConstraint(index), nullptr);
    EXPECT_EQ(error_of(model), catalog_text(461, index));
  }
  EXPECT_EQ(model.GetGeneralConstraintByName("none"), nullptr);
  EXPECT_EQ(error_of(model), catalog_text(462, "none"));
  EXPECT_EQ(model.GetGeneralConstraintByName(nullptr), nullptr);
  EXPECT_EQ(model.GetErrorCode(), -1);

  // The bound variable: new handles on the same position each time.
  auto v = own(first->GetVariable());
  EXPECT_EQ(dynamic_cast<cpp_impl::VariableImpl&>(*v).position, 0);
  v.reset();
  // After the first handle is released, a new one still reports position 0.
  EXPECT_EQ(dynamic_cast<cpp_impl::VariableImpl&>(*own(first->GetVariable())).position, 0);
}

TEST_F(GeneralConstraintTest, AddRefusesWhatDoesNotBelong) {
  SmallModel other(2);
  auto removed = own(model.AddVariable(continuous, "gone", 0.0, 1.0, 0.0));
  auto removed_node = own(CreateGeneralExpression(removed.get()));
  model.RemoveVar(removed.get());
  auto invalid = own(CreateGeneralExpression(divide, m.var(0).get(), other.var(0).get()));
  auto mixed = own(CreateGeneralExpression(func_log, other.var(1).get()));

  struct Case {
    const char* what;
    const IGeneralExpression* expression;
    const IVariable* variable;
    const char* name;
    std::string text;
  };
  const auto t = tree();
  // Every case is refused and leaves the model with no general constraints. A removed variable is
  // caught whether bound or inside the tree. A divide across two models is reported like a null
  // expression. A tree over other's variable gets the entry seen for foreign above.
  const Case cases[] = {
      {"leading blank", t.get(), m.vars[0].get(), " g", catalog_text(137)},
      {"removed bound variable", t.get(), removed.get(), "g", catalog_text(111, 3)},
      {"variable of another model", t.get(), other.vars[0].get(), "g", catalog_text(394)},
      {"null variable", t.get(), nullptr, "g", catalog_text(394)},
      {"null expression", nullptr, m.vars[0].get(), "g", catalog_text(391)},
      {"removed variable node", removed_node.get(), m.vars[0].get(), "g", catalog_text(111, 3)},
      {"invalid tree", invalid.get(), m.vars[0].get(), "g", catalog_text(391)},
      {"node of another model", mixed.get(), m.vars[0].get(), "g", catalog_text(405)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    EXPECT_EQ(model.AddGeneralConstraint(k.expression, k.variable, k.name), nullptr);
    EXPECT_EQ(error_of(model), k.text);
    EXPECT_EQ(model.GetGeneralConstraintsCount(), 0);
  }
}

TEST_F(GeneralConstraintTest, HandlesAreViewsOfTheModelsConstraint) {
  auto handle = add("g");
  auto passed = tree();
  // h gets a copy of passed, so the 7 appended afterwards never reaches the model.
  auto again = own(model.AddGeneralConstraint(passed.get(), m.vars[2].get(), "h"));
  passed->AddExpr(own(CreateGeneralExpression(7.0)).get());
  // g's handle edits the model's own tree: removing child 1, the constant 2, leaves plus[exp[v1]].
  own(handle->GetExpression())->RemoveExpr(1);
  EXPECT_EQ(render(*own(own(model.GetGeneralConstraintByName("g"))->GetExpression())), "plus[exp[v1]]");
  EXPECT_EQ(render(*own(own(model.GetGeneralConstraintByName("h"))->GetExpression())), "plus[exp[v1],2]");
}

TEST_F(GeneralConstraintTest, RenameAndRemove) {
  auto a = add("a");
  auto b = add("b");
  auto c = add("c");
  auto e = own(CreateLinearExpression());
  e->AddTerm(m.vars[0].get(), 1.0);
  own(model.AddConstraintLinear1(e.get(), less_equal, "row", 1.0));

  struct Case {
    const char* name;
    std::string text;
  };
  // Refused names are another general constraint's (c), a linear constraint's (row), a leading
  // blank, empty and null. Each leaves b's name as it was.
  const Case refused[] = {{"c", catalog_text(140, "c")},
                          {"row", catalog_text(140, "row")},
                          {" x", catalog_text(137)},
                          {"", catalog_text(125, "")},
                          {nullptr, catalog_text(125, "null")}};
  for (const Case& k : refused) {
    b->SetName(k.name);
    EXPECT_EQ(error_of(*b), k.text);
    EXPECT_STREQ(b->GetName(), "b");
  }
  // A valid rename releases b, so lookup by the old name fails.
  b->SetName("renamed");
  EXPECT_EQ(b->GetErrorCode(), 0);
  EXPECT_EQ(model.GetGeneralConstraintByName("b"), nullptr);
  EXPECT_EQ(name_at(1), "renamed");

  // Removal shifts the later ones up and rebuilds the name map.
  model.RemoveGeneralConstraint(a.get());
  EXPECT_EQ(model.GetErrorCode(), 0);
  EXPECT_EQ(model.GetGeneralConstraintsCount(), 2);
  EXPECT_EQ(name_at(0), "renamed");
  EXPECT_EQ(name_at(1), "c");
  EXPECT_EQ(model.GetGeneralConstraintByName("a"), nullptr);
  auto found_c = own(model.GetGeneralConstraintByName("c"));
  EXPECT_STREQ(found_c->GetName(), "c");
  EXPECT_STREQ(a->GetName(), "a");  // the handle keeps showing its record

  // a is already gone, so a second removal fails, and a null handle gets its own entry.
  model.RemoveGeneralConstraint(a.get());
  EXPECT_EQ(error_of(model), catalog_text(397));
  model.RemoveGeneralConstraint(nullptr);
  EXPECT_EQ(error_of(model), catalog_text(398));
  SmallModel other(1);
  auto foreign =
      own(other.model->AddGeneralConstraint(own(CreateGeneralExpression(1.0)).get(), other.vars[0].get(), "f"));
  // A constraint of another model is refused the same way as a removed one and stays in its model.
  model.RemoveGeneralConstraint(foreign.get());
  EXPECT_EQ(error_of(model), catalog_text(397));
  EXPECT_EQ(other.model->GetGeneralConstraintsCount(), 1);

  // The C function removes through the handle itself. A second call on the same handle fails with
  // -1.
  GeneralConstraint_Remove(c.get());
  EXPECT_EQ(GeneralConstraint_GetErrorCode(c.get()), 0);
  EXPECT_EQ(model.GetGeneralConstraintsCount(), 1);
  GeneralConstraint_Remove(c.get());
  EXPECT_EQ(GeneralConstraint_GetErrorCode(c.get()), -1);
}

}  // namespace
}  // namespace velquora::test

// General expression trees: node kinds, operand errors, copies and
// references, conversion of linear and quadratic expressions, validity,
// self-containment and very deep trees.

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "general_tree_fixture.h"
#include "velquora/c/general_expression.h"

namespace velquora::test {
namespace {

using cpp_impl::GeneralExpressionRef;

TEST(GeneralExpression, FactoriesMakeEachKindWithItsArity) {
  // One constant is used as every operand, including both operands of a binary node.
  auto c = own(CreateGeneralExpression(2.5));
  for (int t = -1; t <= 19; ++t) {
    const auto type = static_cast<gen_expr_type>(t);
    const int arity = cpp_impl::gen_expr_type_arity(type);
    Owned<IGeneralExpression> made;
    if (t == 0 || t == 3 || t == 5) {
      made = own(CreateGeneralExpression(type));
    } else if (arity == 1 && t != 0 && t != 1) {
      made = own(CreateGeneralExpression(type, c.get()));
    } else if (arity == 2) {
      made = own(CreateGeneralExpression(type, c.get(), c.get()));
    }
    SCOPED_TRACE(t);
    // Only the factory of the type's own arity makes it.
    EXPECT_EQ(own(CreateGeneralExpression(type)) != nullptr, t == 0 || t == 3 || t == 5);
    // The one- and two-operand factories are probed with every type whose arity differs from
    // theirs, and each must return null.
    if (arity != 1) {
      EXPECT_EQ(CreateGeneralExpression(type, c.get()), nullptr);
    }
    if (arity != 2) {
      EXPECT_EQ(CreateGeneralExpression(type, c.get(), c.get()), nullptr);
    }
    // Out-of-range codes and type 1 have no node to inspect. Every other code must have been built
    // by one of the branches above.
    if (t < 0 || t > 18 || t == 1) continue;
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->GetType(), type);
    EXPECT_EQ(made->GetArity(), arity);
    // A negative arity gives an empty operand list. Otherwise the new node already holds exactly
    // arity operands.
    EXPECT_EQ(made->GetExprCount(), arity < 0 ? 0 : arity);
    EXPECT_EQ(made->GetErrorCode(), 0);
  }
  // The SmallModel temporary is destroyed at the end of this statement. The variable node still
  // answers its type and arity (0) after its model is gone.
  auto x = SmallModel(1).var(0);
  EXPECT_EQ(x->GetType(), variable);
  EXPECT_EQ(x->GetArity(), 0);
  // The variable factory refuses a null variable, and the unary factory refuses a null operand.
  EXPECT_EQ(CreateGeneralExpression(static_cast<const IVariable*>(nullptr)), nullptr);
  EXPECT_EQ(CreateGeneralExpression(func_exp, nullptr), nullptr);
}

// Each case makes one call that must fail. The node it names must then report code -1 and the
// catalog message, formatted with the case's arguments.
TEST(GeneralExpression, UnsupportedOperationsAndBadIndexesFail) {
  auto sum = own(CreateGeneralExpression(plus));
  auto c = own(CreateGeneralExpression(1.0));
  auto pow = own(CreateGeneralExpression(func_pow, c.get(), c.get()));
  auto sqrt = own(CreateGeneralExpression(func_square_root, c.get()));
  // With one operand, index 0 is valid and index 1, equal to the count, is the first index out of
  // range.
  sum->AddExpr(c.get());

  struct Case {
    const char* what;
    std::function<void()> call;
    IGeneralExpression* node;
    std::string text;
  };
  const Case cases[] = {
      {"constant of plus", [&] { EXPECT_EQ(sum->GetConstant(), 0.0); }, sum.get(), catalog_text(458, "Plus")},
      {"variable of constant", [&] { EXPECT_EQ(c->GetVariable(), nullptr); }, c.get(), catalog_text(458, "Constant")},
      {"add to pow", [&] { pow->AddExpr(c.get()); }, pow.get(), catalog_text(458, "Pow")},
      {"remove from sqrt", [&] { sqrt->RemoveExpr(0); }, sqrt.get(), catalog_text(458, "SquareRoot")},
      {"plus operand -1", [&] { EXPECT_EQ(sum->GetExpr(-1), nullptr); }, sum.get(), catalog_text(461, -1)},
      {"plus operand count", [&] { EXPECT_EQ(sum->GetExpr(1), nullptr); }, sum.get(), catalog_text(461, 1)},
      {"plus remove count", [&] { sum->RemoveExpr(1); }, sum.get(), catalog_text(461, 1)},
      {"plus set count", [&] { sum->SetExpr(1, c.get()); }, sum.get(), catalog_text(459)},
      {"pow operand 2", [&] { EXPECT_EQ(pow->GetExpr(2), nullptr); }, pow.get(), catalog_text(459)},
      {"sqrt set 1", [&] { sqrt->SetExpr(1, c.get()); }, sqrt.get(), catalog_text(459)},
      {"null operand", [&] { sum->AddExpr(nullptr); }, sum.get(), catalog_text(391)},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.what);
    k.call();
    EXPECT_EQ(k.node->GetErrorCode(), -1);
    EXPECT_EQ(k.node->GetErrorText(), k.text);
  }
  // None of the refused calls changed sum's operand list.
  EXPECT_EQ(sum->GetExprCount(), 1);
  // A later success clears the failure.
  auto first = own(sum->GetExpr(0));
  EXPECT_EQ(sum->GetErrorCode(), 0);
  EXPECT_EQ(pow->GetArity(), 2);
  EXPECT_EQ(pow->GetErrorCode(), 0);
}

// Removal fills the gap with the last operand instead of shifting the rest. From [1,2,3], removing
// 0 gives [3,2], removing 2 gives [1,2], and removing 1 gives [1,3].
TEST(GeneralExpression, RemoveMovesTheLastOperandIntoTheGap) {
  for (const auto& [index, expected] : {std::pair{0, "plus[3,2]"}, {2, "plus[1,2]"}, {1, "plus[1,3]"}}) {
    auto sum = own(CreateGeneralExpression(plus));
    // Each constant is released right after AddExpr, so the sum must keep operands of its own.
    for (double v : {1.0, 2.0, 3.0}) sum->AddExpr(own(CreateGeneralExpression(v)).get());
    sum->RemoveExpr(index);
    EXPECT_EQ(render(*sum), expected);
  }
}

TEST(GeneralExpression, OperandsAreCopiedButReferencesShare) {
  auto c = own(CreateGeneralExpression(plus));
  c->AddExpr(own(CreateGeneralExpression(1.0)).get());
  auto tree = own(CreateGeneralExpression(multiply));
  tree->AddExpr(c.get());
  tree->AddExpr(c.get());
  c->AddExpr(own(CreateGeneralExpression(9.0)).get());
  EXPECT_EQ(render(*tree), "multiply[plus[1],plus[1]]");

  // A reference from tree A added to tree B shares A's node.
  auto a = own(CreateGeneralExpression(func_exp, c.get()));
  // GetExpr hands back a reference into a's tree, not a copy, so edits through it show in a.
  auto shared = own(a->GetExpr(0));
  auto b = own(CreateGeneralExpression(plus));
  b->AddExpr(shared.get());
  auto copy_of_b = own(b->CreateFreeCopy());
  auto through_b = own(b->GetExpr(0));
  // Operand 0 of the shared plus[1,9] is replaced by 7, giving plus[7,9] wherever that node is
  // seen.
  through_b->SetExpr(0, own(CreateGeneralExpression(7.0)).get());
  EXPECT_EQ(render(*a), "exp[plus[7,9]]");
  EXPECT_EQ(render(*copy_of_b), "plus[plus[7,9]]");

  // A plain copy is independent; a reference outlives its tree.
  auto plain = own(a->CreateFreeCopy());
  // Replacing a's own operand leaves plain untouched, because plain copied a's nodes.
  a->SetExpr(0, own(CreateGeneralExpression(0.5)).get());
  EXPECT_EQ(render(*plain), "exp[plus[7,9]]");
  // Destroying a leaves shared usable: the reference alone keeps the plus node alive.
  a.reset();
  EXPECT_EQ(render(*shared), "plus[7,9]");
  EXPECT_EQ(shared->GetType(), plus);
}

TEST(GeneralExpression, ATreeNeverContainsItself) {
  auto sum = own(CreateGeneralExpression(plus));
  sum->AddExpr(own(CreateGeneralExpression(1.0)).get());
  // Adding sum under itself is refused with the catalog text, and its operand count stays 1.
  sum->AddExpr(sum.get());
  EXPECT_EQ(error_of(*sum), catalog_text(459));
  EXPECT_EQ(sum->GetExprCount(), 1);

  // Through a reference: B shares A's node E; E may not take B.
  auto a = own(CreateGeneralExpression(func_log, sum.get()));
  // e refers to a's copy of plus[1], and b then holds e shared. Placing b under e, by AddExpr or
  // by SetExpr, would put e inside itself, so both are refused.
  auto e = own(a->GetExpr(0));
  auto b = own(CreateGeneralExpression(multiply));
  b->AddExpr(e.get());
  e->AddExpr(b.get());
  EXPECT_EQ(error_of(*e), catalog_text(459));
  e->SetExpr(0, b.get());
  EXPECT_EQ(error_of(*e), catalog_text(459));
  // a is unchanged after both refusals. b still validates, so no link from e back to b was left
  // behind.
  EXPECT_EQ(render(*a), "log[plus[1]]");
  EXPECT_TRUE(dynamic_cast<cpp_impl::GeneralExpressionImplBase&>(*b).IsValid());
}

TEST(GeneralExpression, OperandsOfTwoLiveModelsDoNotMix) {
  SmallModel first(1);
  SmallModel second(1);
  auto y = second.var(0);
  {
    auto x = first.var(0);
    auto sum = own(CreateGeneralExpression(plus));
    sum->AddExpr(x.get());
    // y comes from the second model while sum already holds a variable of the first. The add is
    // refused and only x stays.
    sum->AddExpr(y.get());
    EXPECT_EQ(error_of(*sum), catalog_text(405));
    EXPECT_EQ(sum->GetExprCount(), 1);

    // The binary factory still returns a node here rather than null. The node carries the error,
    // has no operands and fails IsValid.
    auto pair = own(CreateGeneralExpression(divide, x.get(), y.get()));
    EXPECT_EQ(error_of(*pair), catalog_text(405));
    EXPECT_EQ(pair->GetExprCount(), 0);
    EXPECT_FALSE(dynamic_cast<cpp_impl::GeneralExpressionImplBase&>(*pair).IsValid());

    auto root = own(CreateGeneralExpression(func_exp, x.get()));
    root->SetExpr(0, y.get());
    EXPECT_EQ(error_of(*root), catalog_text(405));
    // Both variables sit at position 0, so the render is exp[v0] either way. The error text is
    // what shows the refusal.
    EXPECT_EQ(render(*root), "exp[v0]");

    // Once the first model is gone its link counts as empty.
    first.vars.clear();
    first.model.reset();
    x.reset();
    sum->AddExpr(y.get());
    EXPECT_EQ(sum->GetErrorCode(), 0);
    EXPECT_EQ(sum->GetExprCount(), 2);
  }
}

TEST(GeneralExpression, LinearAndQuadraticExpressionsConvert) {
  SmallModel m(3);
  IVariable* x = m.vars[0].get();
  IVariable* y = m.vars[1].get();
  IVariable* z = m.vars[2].get();
  struct Term {
    IVariable* a;
    IVariable* b;  // null for a linear term
    double coeff;
  };
  struct Case {
    std::vector<Term> terms;
    double constant;
    const char* tree;
  };
  // A coefficient of 1 renders as the bare variable, and any other coefficient as multiply with
  // the number first. A lone term is not wrapped in plus, and a quadratic coefficient joins its
  // two variables in one multiply. Constants of 0 and 1e-15 are left out while 2e-14 is kept, so
  // the cut-off lies between the last two.
  const Case cases[] = {
      {{}, 0.0, "0"},
      {{}, 3.0, "3"},
      {{{x, nullptr, 1.0}}, 0.0, "v0"},
      {{{x, nullptr, 2.0}, {y, nullptr, 3.0}}, 1.0, "plus[multiply[2,v0],multiply[3,v1],1]"},
      {{{x, nullptr, 1.0}, {y, nullptr, 1.0}, {x, y, 1.0}}, 0.0, "plus[v0,v1,multiply[v0,v1]]"},
      {{{x, y, 1.0}, {z, nullptr, 2.0}}, 0.0, "plus[multiply[v0,v1],multiply[2,v2]]"},
      {{{x, y, 1.0}, {y, z, 1.0}, {z, nullptr, 1.0}}, 0.0, "plus[multiply[v0,v1],multiply[v1,v2],v2]"},
      {{{x, y, 5.0}}, 0.0, "multiply[5,v0,v1]"},
      {{{x, nullptr, 1.0}}, 1e-15, "v0"},
      {{{x, nullptr, 1.0}}, 2e-14, "plus[v0,2e-14]"},
      {{{x, nullptr, 1.0}, {y, nullptr, 4.0}, {x, x, 1.0}, {y, y, 1.0}},
       0.0,
       "plus[multiply[v0,v0],multiply[v1,v1],plus[v0,multiply[4,v1]]]"},
  };
  for (const Case& k : cases) {
    SCOPED_TRACE(k.tree);
    auto quad = own(CreateQuadExpression());
    // The linear part is a view over quad. Linear terms and the constant set through it belong to
    // the same expression that from_quad converts.
    auto linear = own(quad->GetLinearPart());
    for (const Term& t : k.terms) {
      if (t.b == nullptr) {
        linear->AddTerm(t.a, t.coeff);
      } else {
        quad->AddTerm(t.a, t.b, t.coeff);
      }
    }
    linear->SetConstant(k.constant);
    // Both views convert the whole data.
    auto from_quad = own(CreateGeneralExpression(quad.get()));
    auto from_linear = own(CreateGeneralExpression(linear.get()));
    ASSERT_NE(from_quad, nullptr);
    EXPECT_EQ(render(*from_quad), k.tree);
    EXPECT_EQ(render(*from_linear), k.tree);
  }
}

TEST(GeneralExpression, ViewOfARemovedRowDoesNotConvert) {
  SmallModel m(1);
  auto e = own(CreateLinearExpression());
  e->AddTerm(m.vars[0].get(), 1.0);
  auto row = own(m.model->AddConstraintLinear1(e.get(), less_equal, "r", 1.0));
  auto view = own(row->GetLinearExpression());
  // The view outlives its row. Once the row is removed, the C converter returns null for it, as it
  // does for a null pointer.
  m.model->RemoveConstr(row.get());
  EXPECT_EQ(GeneralExpression_CreateFromLinear(view.get()), nullptr);
  EXPECT_EQ(GeneralExpression_CreateFromLinear(nullptr), nullptr);
}

TEST(GeneralExpression, ValidityRules) {
  using namespace cpp_impl;
  auto leaf = std::make_shared<ConstantGeneralExpr>(1.0);
  // An empty plus is valid, but a sin without its operand is not.
  EXPECT_TRUE(MultiGeneralExpr(plus).IsValid());
  // A variable node with position -1 and no model is invalid, and the plus that contains it is
  // invalid too.
  EXPECT_FALSE(VariableGeneralExpr(-1, nullptr).IsValid());
  UnaryGeneralExpr empty(func_sin);
  EXPECT_FALSE(empty.IsValid());
  MultiGeneralExpr sum(plus);
  sum.AppendChild(std::make_shared<VariableGeneralExpr>(-1, nullptr));
  EXPECT_FALSE(sum.IsValid());
  // Unknown types are n-ary nodes that carry 460 and never validate.
  auto unknown = make_empty_node(static_cast<gen_expr_type>(42), 0.0, 0, nullptr);
  EXPECT_EQ(error_of(*unknown), catalog_text(460, -1, "Constant"));
  EXPECT_FALSE(unknown->IsValid());

  // A node shared at two places is fine; one on its own path is a cycle.
  auto loop = std::make_shared<MultiGeneralExpr>(plus);
  // The same leaf in two slots is allowed.
  loop->AppendChild(leaf);
  loop->AppendChild(leaf);
  EXPECT_TRUE(loop->IsValid());
  auto inner = std::make_shared<UnaryGeneralExpr>(func_exp);
  inner->AppendChild(loop);
  // inner holds loop and loop now holds inner, so loop lies on its own path.
  loop->AppendChild(inner);
  EXPECT_FALSE(loop->IsValid());
  loop->slots.clear();  // breaks the cycle so the nodes can go
}

TEST(GeneralExpression, HundredThousandDeepChainIsWalkedWithoutRecursion) {
  using namespace cpp_impl;
  constexpr int kDepth = 100000;
  // 100000 exp nodes over the constant 2, each made with AppendChild and moves.
  GeneralExpressionRef chain = deep_chain(kDepth, std::make_shared<ConstantGeneralExpr>(2.0));
  EXPECT_TRUE(chain->IsValid());

  // Copying the chain and validating the copy also run over the full depth.
  auto copy = own(chain->CreateFreeCopy());
  auto* copy_node = dynamic_cast<GeneralExpressionImplBase*>(copy.get());
  EXPECT_TRUE(copy_node->IsValid());

  std::vector<record::GenExprItem> items;
  // -1 is the root's parent, and the callback would map variables to 0 (the chain has none). There
  // is one item per node, 100001 in all. The last item is the constant leaf, whose parent index
  // kDepth-1 is the deepest exp item.
  flatten_general_expression(items, *chain, -1, [](const VariableGeneralExpr&) { return 0; });
  ASSERT_EQ(items.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(items.back().type, 0);
  EXPECT_EQ(items.back().parent, kDepth - 1);

  // Rebuilding reads the same 100001 items back into a tree that must validate.
  GeneralExpressionRef rebuilt = rebuild_general_expression(items, nullptr);
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_TRUE(rebuilt->IsValid());

  // Attaching checks self-containment and copies, both over the whole chain.
  auto sum = own(CreateGeneralExpression(plus));
  // Attaching runs the containment check and the copy over all 100000 levels, leaving one operand.
  sum->AddExpr(copy.get());
  EXPECT_EQ(sum->GetExprCount(), 1);
  // Every handle is dropped here, so the deep trees are torn down inside the test body.
  sum.reset();
  copy.reset();
  rebuilt.reset();
  chain.reset();
}

TEST(GeneralExpression, RebuildRefusesParentsThatAreNotEarlier) {
  using cpp_impl::rebuild_general_expression;
  // Item 1 names item 2 as its parent, a later item, so the rebuild is refused. An empty list is
  // refused as well.
  std::vector<record::GenExprItem> items{record::GenExprItem::make_operation(plus, -1),
                                         record::GenExprItem::make_constant(2, 1.0),
                                         record::GenExprItem::make_constant(0, 2.0)};
  EXPECT_EQ(rebuild_general_expression(items, nullptr), nullptr);
  EXPECT_EQ(rebuild_general_expression({}, nullptr), nullptr);
  // With both constants under item 0, they become plus's operands in item order: plus[1,2].
  items[1].parent = 0;
  auto tree = rebuild_general_expression(items, nullptr);
  ASSERT_NE(tree, nullptr);
  EXPECT_EQ(render(*tree), "plus[1,2]");
}

TEST(GeneralExpression, CFunctionsForward) {
  VelquoraGeneralExpression* sum = GeneralExpression_Create(plus);
  VelquoraGeneralExpression* two = GeneralExpression_CreateFromConstant(2.0);
  VelquoraGeneralExpression* root = GeneralExpression_CreateUnary(func_sqr, two);
  GeneralExpression_AddExpr(sum, root);
  // A null operand fails with -1 and leaves the single operand in place.
  GeneralExpression_AddExpr(sum, nullptr);
  EXPECT_EQ(GeneralExpression_GetErrorCode(sum), -1);
  EXPECT_EQ(GeneralExpression_GetExprCount(sum), 1);
  // GetExpr returns a handle of its own, which must be released like the created nodes.
  VelquoraGeneralExpression* operand = GeneralExpression_GetExpr(sum, 0);
  EXPECT_EQ(GeneralExpression_GetType(operand), func_sqr);
  EXPECT_EQ(GeneralExpression_GetArity(operand), 1);
  // plus is refused by the binary C factory, just as by the C++ one.
  EXPECT_EQ(GeneralExpression_CreateBinary(plus, two, two), nullptr);
  GeneralExpression_RemoveExpr(sum, 0);
  EXPECT_EQ(GeneralExpression_GetExprCount(sum), 0);
  EXPECT_EQ(GeneralExpression_GetType(operand), func_sqr);  // the reference keeps the node
  // Each node that was created or fetched is released exactly once.
  for (auto* node : {sum, two, root, operand}) GeneralExpression_Release(node);
}

}  // namespace
}  // namespace velquora::test

// Exporting a model into the plain record the writers print: in place while
// nothing is removed, else a compacted, renumbered copy; general constraints
// flattened in pre-order either way.

#include <gtest/gtest.h>

#include "general_tree_fixture.h"
#include "model/general_constraint_impl.h"
#include "model/model_builder.h"

namespace velquora::test {
namespace {

// One flattened node for comparison: the node type, the index of its parent node (-1 at the root)
// and its payload.
struct Flat {
  int type;
  int parent;
  double value;  // the constant, or the variable position
};

std::vector<Flat> flat(const record::GeneralConstraintItem& item) {
  std::vector<Flat> out;
  for (const record::GenExprItem& node : item.nodes) {
    // The node's value field is read as a variable position or as a constant, depending on its
    // type.
    out.push_back({node.type, node.parent, node.type == 1 ? node.value.variable : node.value.constant});
  }
  return out;
}

void expect_flat(const record::GeneralConstraintItem& item, const std::vector<Flat>& expected) {
  const auto got = flat(item);
  // Sizes are checked first, so the element loop never reads past either vector.
  ASSERT_EQ(got.size(), expected.size());
  for (std::size_t i = 0; i < got.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(got[i].type, expected[i].type);
    EXPECT_EQ(got[i].parent, expected[i].parent);
    EXPECT_EQ(got[i].value, expected[i].value);
  }
}

struct ExportTest : ::testing::Test {
  SmallModel m{3};  // a, b, c at positions 0, 1, 2
  // Both maps start as {42}, so a test can see whether the export overwrote them.
  std::vector<std::int32_t> vm{42};
  std::vector<std::int32_t> cm{42};

  cpp_impl::ModelBuilder& builder() { return *m.builder(); }
  // As the tests show, export_model_record fills vm and cm only when it builds a compacted copy.
  std::shared_ptr<record::Model> run() { return builder().export_model_record(vm, cm); }

  // Adds the row sum(terms) <= 5, then sets its indicator variable directly on the last stored
  // record row.
  void add_row(const char* name, std::vector<std::pair<int, double>> terms, std::int32_t indicator = -1) {
    auto e = own(CreateLinearExpression());
    for (const auto& [v, c] : terms) e->AddTerm(m.vars[static_cast<std::size_t>(v)].get(), c);
    own(m.model->AddConstraintLinear1(e.get(), less_equal, name, 5.0));
    builder().model->constraints.back().indicator_variable = indicator;
  }
  // y = x + 3 with y and x given by position.
  void add_sum(int y, int x, const char* name) {
    auto sum = own(CreateGeneralExpression(plus));
    sum->AddExpr(m.var(x).get());
    sum->AddExpr(own(CreateGeneralExpression(3.0)).get());
    // Fails the test at once if the general constraint is refused.
    ASSERT_NE(own(m.model->AddGeneralConstraint(sum.get(), m.vars[static_cast<std::size_t>(y)].get(), name)), nullptr);
  }
};

TEST_F(ExportTest, WithoutRemovalsTheOwnRecordIsExported) {
  add_sum(1, 0, "g");
  add_row("r", {{0, 1.0}}, 2);
  auto record = run();
  // With no removals the builder's own record is returned and the maps are left untouched.
  EXPECT_EQ(record, builder().model);
  EXPECT_EQ(vm, std::vector<std::int32_t>{42});
  ASSERT_EQ(record->general_constraints.size(), 1u);
  EXPECT_EQ(record->general_constraints[0].name, "g");
  EXPECT_EQ(record->general_constraints[0].variable, 1);
  // Pre-order with parent indices: plus at node 0 is the root, and both the variable a and the
  // constant 3 point back to node 0.
  expect_flat(record->general_constraints[0], {{plus, -1, 0}, {variable, 0, 0}, {constant, 0, 3.0}});
  EXPECT_EQ(record->indicator_count, 1);

  // Later changes show in the same record; the next export refreshes the list.
  own(m.model->AddVariable(continuous, "late", 0, 1, 0));
  // The added variable shows in the returned record because that record is the live one.
  EXPECT_EQ(record->variables.size(), 4u);
  own(m.model->GetGeneralConstraint(0))->SetName("renamed");
  // A new export rebuilds the general constraint list and picks up the rename.
  EXPECT_EQ(run()->general_constraints[0].name, "renamed");
}

TEST_F(ExportTest, RemovedVariableCompactsAndRenumbers) {
  add_row("r", {{0, 2.0}, {1, 3.0}, {2, 1.0}});
  add_row("ind", {{2, 1.0}}, 1);
  add_row("ind_kept", {{0, 1.0}}, 2);
  auto q = own(CreateQuadExpression());
  q->AddTerm(m.vars[0].get(), m.vars[1].get(), 4.0);
  q->AddTerm(m.vars[2].get(), m.vars[2].get(), 5.0);
  own(m.model->AddConstraintQuad1(q.get(), less_equal, "q", 1.0));
  add_sum(2, 0, "g");
  // Removing b at position 1 forces the compacted copy.
  m.model->RemoveVar(m.vars[1].get());

  auto record = run();
  EXPECT_NE(record, builder().model);
  // vm maps old variable positions to new ones, with -1 for b; cm stays the identity because no
  // row was removed.
  EXPECT_EQ(vm, (std::vector<std::int32_t>{0, -1, 1}));
  EXPECT_EQ(cm, (std::vector<std::int32_t>{0, 1, 2, 3}));
  ASSERT_EQ(record->variables.size(), 2u);
  const auto& row = record->constraints[0].expression.linear;
  ASSERT_EQ(row.size(), 2u);
  // Row r loses b's term, and c moves from position 2 to 1.
  EXPECT_EQ(row[0].index, 0);
  EXPECT_EQ(row[0].coefficient, 2.0);
  EXPECT_EQ(row[1].index, 1);
  EXPECT_EQ(row[1].coefficient, 1.0);
  EXPECT_EQ(record->constraints[1].indicator_variable, -1);  // its indicator is gone
  EXPECT_EQ(record->constraints[2].indicator_variable, 1);
  EXPECT_EQ(record->indicator_count, 1);
  // The a*b term goes with b, and c*c is renumbered to 1*1.
  const auto& quad = record->constraints[3].expression.quadratic;
  ASSERT_EQ(quad.size(), 1u);
  EXPECT_EQ(quad[0].index1, 1);
  EXPECT_EQ(quad[0].index2, 1);
  ASSERT_EQ(record->general_constraints.size(), 1u);
  // The general constraint's bound variable c is renumbered from 2 to 1, while a stays at 0.
  EXPECT_EQ(record->general_constraints[0].variable, 1);
  expect_flat(record->general_constraints[0], {{plus, -1, 0}, {variable, 0, 0}, {constant, 0, 3.0}});
}

TEST_F(ExportTest, RemovedConstraintAndGeneralConstraint) {
  add_row("r0", {{0, 1.0}});
  add_row("r1", {{1, 1.0}});
  add_sum(0, 1, "g0");
  add_sum(1, 2, "g1");
  m.model->RemoveConstr(own(m.model->GetConstraintByName("r0")).get());
  m.model->RemoveGeneralConstraint(own(m.model->GetGeneralConstraintByName("g0")).get());
  auto record = run();
  // Only rows are removed, so variables keep their positions and r1 moves to row 0.
  EXPECT_EQ(vm, (std::vector<std::int32_t>{0, 1, 2}));
  EXPECT_EQ(cm, (std::vector<std::int32_t>{-1, 0}));
  ASSERT_EQ(record->constraints.size(), 1u);
  ASSERT_EQ(record->general_constraints.size(), 1u);
  EXPECT_EQ(record->general_constraints[0].name, "g1");
  // g1's variable node still refers to c at position 2.
  expect_flat(record->general_constraints[0], {{plus, -1, 0}, {variable, 0, 2}, {constant, 0, 3.0}});
}

TEST_F(ExportTest, GeneralConstraintOverARemovedVariableFails) {
  add_sum(0, 2, "g");
  m.model->RemoveVar(m.vars[2].get());
  try {
    run();
    FAIL() << "exported";
  } catch (const velquora_exception& e) {
    // The failure names the removed position 2, and vm keeps its {42}, so nothing was written
    // before the throw.
    EXPECT_EQ(std::string(e.what()), catalog_text(111, 2));
  }
  EXPECT_EQ(vm, std::vector<std::int32_t>{42});

  // The bound variable counts as well.
  SmallModel n(2);
  auto x = n.var(0);
  own(n.model->AddGeneralConstraint(x.get(), n.vars[1].get(), "g"));
  n.model->RemoveVar(n.vars[1].get());
  EXPECT_THROW(n.builder()->export_model_record(vm, cm), velquora_exception);
}

TEST_F(ExportTest, TreesFlattenInPreOrderWithSharedNodesAtEveryPlace) {
  // plus[multiply[2, a], exp(b), shared, shared] where shared = sin(c).
  auto shared_host =
      own(CreateGeneralExpression(func_cos, own(CreateGeneralExpression(func_sin, m.var(2).get())).get()));
  // The sin node is taken from inside another expression and added twice, so the tree shares one
  // node.
  auto shared = own(shared_host->GetExpr(0));
  auto product = own(CreateGeneralExpression(multiply));
  product->AddExpr(own(CreateGeneralExpression(2.0)).get());
  product->AddExpr(m.var(0).get());
  auto sum = own(CreateGeneralExpression(plus));
  sum->AddExpr(product.get());
  sum->AddExpr(own(CreateGeneralExpression(func_exp, m.var(1).get())).get());
  sum->AddExpr(shared.get());
  sum->AddExpr(shared.get());
  own(m.model->AddGeneralConstraint(sum.get(), m.vars[0].get(), "g"));
  // Each appearance of the shared node is written out in full with its own parent index, as nodes
  // 6-7 and 8-9.
  expect_flat(run()->general_constraints[0], {{plus, -1, 0},
                                              {multiply, 0, 0},
                                              {constant, 1, 2.0},
                                              {variable, 1, 0},
                                              {func_exp, 0, 0},
                                              {variable, 4, 1},
                                              {func_sin, 0, 0},
                                              {variable, 6, 2},
                                              {func_sin, 0, 0},
                                              {variable, 8, 2}});

  // A cycle made behind the checks stops the export instead of looping.
  auto& node = dynamic_cast<cpp_impl::GeneralExpressionImplBase&>(*shared).node();
  // tan is placed under the shared sin node and given the constraint's root as its child, which
  // closes a cycle.
  auto loop = std::make_shared<cpp_impl::UnaryGeneralExpr>(func_tan);
  node.SetChild(0, loop);
  loop->AppendChild(builder().general_constraints[0]->expression);
  EXPECT_THROW(run(), velquora_exception);
  // Clearing the loop's children breaks the shared-pointer cycle so the nodes can be freed.
  loop->slots.clear();
}

TEST_F(ExportTest, HundredThousandDeepChainExports) {
  constexpr int kDepth = 100000;
  // A 100000-level chain ending in the variable c at position 2; removing b below forces the copy
  // path over the whole depth.
  auto chain = deep_chain(kDepth, std::make_shared<cpp_impl::VariableGeneralExpr>(2, m.builder()));
  own(m.model->AddGeneralConstraint(chain.get(), m.vars[0].get(), "deep"));
  m.model->RemoveVar(m.vars[1].get());
  auto record = run();
  ASSERT_EQ(record->general_constraints.size(), 1u);
  const auto& nodes = record->general_constraints[0].nodes;
  // One node per level plus the leaf; the leaf is renumbered from 2 to 1 and its parent is the
  // last chain node.
  ASSERT_EQ(nodes.size(), static_cast<std::size_t>(kDepth + 1));
  EXPECT_EQ(nodes.back().type, variable);
  EXPECT_EQ(nodes.back().value.variable, 1);
  EXPECT_EQ(nodes.back().parent, kDepth - 1);
  chain.reset();
  m.model.reset();  // the builder and its deep tree go
}

}  // namespace
}  // namespace velquora::test

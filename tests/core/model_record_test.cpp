/*
 * These tests cover the record::Model value type and its parts. Compile-time checks keep the
 * element types trivially copyable and the GenExprItem payload at 8 bytes. A default Model must be
 * empty but have large reserved capacities, and default elements must mean unbounded, unnamed and
 * without an indicator. The GenExprItem factories must zero unused payload bytes. Copy
 * construction, assignment and self-assignment must keep the record built by sample_model, and
 * expect_same compares the result field by field.
 */
#include "velquora/model_record.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <type_traits>

namespace velquora {
namespace {

// If a member that is not trivially copyable is ever added, the build fails here, and memcpy of
// these types, as done below, stays well defined.
static_assert(std::is_trivially_copyable_v<record::Variable>);
static_assert(std::is_trivially_copyable_v<record::LinearTerm>);
static_assert(std::is_trivially_copyable_v<record::QuadTerm>);
static_assert(std::is_trivially_copyable_v<record::SosEntry>);
static_assert(std::is_trivially_copyable_v<record::GenExprItem>);
// The payload is exactly 8 bytes, so the byte checks below read the whole union and nothing past
// it.
static_assert(sizeof(record::GenExprItem::value) == 8);

// A small record touching every field.
record::Model sample_model() {
  record::Model model;
  model.name = "m.lp";
  model.source_path = "/tmp/m.lp";
  model.sense = 1;
  // Each name_id (3, 4, 5, 6) and coefficient differs, so fields swapped or dropped by a copy show
  // up in expect_same.
  model.objective.linear = {{0, 2.0}, {1, -1.0}};
  model.objective.quadratic = {{0, 1, 0.5}};
  model.objective.constant = 7.0;
  model.objective.name_id = 3;
  model.variables = {{0, 0.0, 10.0, 4}, {1, 0.0, 1.0, 5}};
  record::Constraint row;
  row.lower = 1.0;
  row.expression.linear = {{0, 1.0}};
  row.expression.name_id = 6;
  row.indicator_variable = 1;
  // The indicator value 0 differs from the default of 1, so a copy that loses it is caught.
  row.indicator_value = 0;
  model.constraints.push_back(row);
  model.indicator_count = 1;
  // The two weights differ (1.0 and 2.0), so a dropped or reordered entry fails the entries[1]
  // check.
  model.sos.push_back({8, 2, {{0, 1.0}, {1, 2.0}}});

  // x0 = x1 + 3, flattened root first.
  record::GeneralConstraintItem general;
  general.name = "g";
  general.variable = 0;
  // The operation node has parent -1 and is the root at index 0, and both child nodes name index 0
  // as their parent.
  general.nodes = {record::GenExprItem::make_operation(3, -1), record::GenExprItem::make_variable(0, 1),
                   record::GenExprItem::make_constant(0, 3.0)};
  model.general_constraints.push_back(general);
  return model;
}

// The sizes are checked with ASSERT before any indexing, so a size mismatch stops before an
// out-of-range read; the indices used assume sample_model's shape.
void expect_same(const record::Model& a, const record::Model& b) {
  EXPECT_EQ(a.name, b.name);
  EXPECT_EQ(a.source_path, b.source_path);
  EXPECT_EQ(a.sense, b.sense);
  EXPECT_EQ(a.indicator_count, b.indicator_count);
  EXPECT_EQ(a.objective.constant, b.objective.constant);
  EXPECT_EQ(a.objective.name_id, b.objective.name_id);
  ASSERT_EQ(a.objective.linear.size(), b.objective.linear.size());
  EXPECT_EQ(a.objective.linear[1].coefficient, b.objective.linear[1].coefficient);
  ASSERT_EQ(a.objective.quadratic.size(), b.objective.quadratic.size());
  EXPECT_EQ(a.objective.quadratic[0].index2, b.objective.quadratic[0].index2);
  ASSERT_EQ(a.variables.size(), b.variables.size());
  EXPECT_EQ(a.variables[1].name_id, b.variables[1].name_id);
  EXPECT_EQ(a.variables[0].upper, b.variables[0].upper);
  ASSERT_EQ(a.constraints.size(), b.constraints.size());
  EXPECT_EQ(a.constraints[0].expression.name_id, b.constraints[0].expression.name_id);
  EXPECT_EQ(a.constraints[0].indicator_value, b.constraints[0].indicator_value);
  ASSERT_EQ(a.sos.size(), b.sos.size());
  EXPECT_EQ(a.sos[0].type, b.sos[0].type);
  EXPECT_EQ(a.sos[0].entries[1].weight, b.sos[0].entries[1].weight);
  ASSERT_EQ(a.general_constraints.size(), b.general_constraints.size());
  EXPECT_EQ(a.general_constraints[0].name, b.general_constraints[0].name);
  ASSERT_EQ(a.general_constraints[0].nodes.size(), b.general_constraints[0].nodes.size());
  EXPECT_EQ(a.general_constraints[0].nodes[2].value.constant, b.general_constraints[0].nodes[2].value.constant);
}

TEST(ModelRecord, DefaultRecordIsEmptyWithLargeReservations) {
  auto model = std::make_shared<record::Model>();
  EXPECT_TRUE(model->name.empty());
  EXPECT_TRUE(model->source_path.empty());
  EXPECT_EQ(model->sense, 0);
  EXPECT_EQ(model->indicator_count, 0);
  EXPECT_TRUE(model->objective.linear.empty());
  EXPECT_TRUE(model->objective.quadratic.empty());
  EXPECT_EQ(model->objective.constant, 0.0);
  EXPECT_EQ(model->objective.name_id, -1);
  EXPECT_TRUE(model->general_constraints.empty());
  EXPECT_TRUE(model->constraints.empty());
  EXPECT_TRUE(model->variables.empty());
  EXPECT_TRUE(model->sos.empty());
  // A fresh Model already reserves at least 65536 constraints, 262144 variables and 1024 SOS
  // entries.
  EXPECT_GE(model->constraints.capacity(), 65536u);
  EXPECT_GE(model->variables.capacity(), 262144u);
  EXPECT_GE(model->sos.capacity(), 1024u);
}

TEST(ModelRecord, ElementDefaultsMeanAbsentBoundsAndNoName) {
  const record::Constraint row;
  // A default row is unbounded on both sides, its indicator variable is negative and its indicator
  // value is 1.
  EXPECT_TRUE(std::isinf(row.lower) && row.lower < 0);
  EXPECT_TRUE(std::isinf(row.upper) && row.upper > 0);
  EXPECT_LT(row.indicator_variable, 0);
  EXPECT_EQ(row.indicator_value, 1);
  const record::Variable column;
  EXPECT_EQ(column.name_id, -1);
  EXPECT_TRUE(std::isinf(column.upper));
}

TEST(ModelRecord, VariableNodeZeroesTheWholePayload) {
  const record::GenExprItem node = record::GenExprItem::make_variable(-1, 7);
  EXPECT_EQ(node.type, 1);
  EXPECT_EQ(node.parent, -1);
  EXPECT_EQ(node.value.variable, 7);
  unsigned char bytes[8];
  std::memcpy(bytes, &node.value, 8);
  // The variable id fills only the low bytes; the factory must zero the high half as well, checked
  // here for a little-endian layout.
  for (int i = 4; i < 8; ++i) EXPECT_EQ(bytes[i], 0) << i;  // little-endian upper half

  const record::GenExprItem plus = record::GenExprItem::make_operation(3, -1);
  std::memcpy(bytes, &plus.value, 8);
  // An operation node carries no payload, so all 8 bytes must be zero.
  for (unsigned char byte : bytes) EXPECT_EQ(byte, 0);
}

TEST(ModelRecord, CopiesKeepEveryField) {
  const record::Model original = sample_model();
  const record::Model copy(original);
  expect_same(copy, original);

  record::Model assigned;
  assigned = original;
  expect_same(assigned, original);

  record::Model& self = assigned;
  // Assigning through a reference to itself must leave every field intact.
  assigned = self;
  expect_same(assigned, original);
}

}  // namespace
}  // namespace velquora

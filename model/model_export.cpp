// The builder's contents as one plain record, the form the writers print:
// dense variable and row positions, general constraints as flat node lists.

#include <memory>
#include <utility>

#include "core/catalog_ids.h"
#include "model/general_constraint_impl.h"
#include "model/model_builder.h"

namespace velquora::cpp_impl {

namespace {

// Record position -> position in the copy, -1 for a removed record.
template <class Record>
std::vector<std::int32_t> position_map(const ElementStore<Record>& store) {
  // One slot per record, removed or not, with -1 as the default.
  std::vector<std::int32_t> map(static_cast<std::size_t>(store.record_count()), -1);
  std::int32_t next = 0;
  for (std::size_t p = 0; p < map.size(); ++p) {
    // Example: removal marks [0, 1, 0] give the map [0, -1, 1].
    if (store.removed[p] == 0) map[p] = next++;
  }
  return map;
}

std::int32_t mapped(const std::vector<std::int32_t>& map, std::int32_t position) {
  // Negative or out-of-range positions map to -1, as removed records do.
  return position >= 0 && static_cast<std::size_t>(position) < map.size() ? map[static_cast<std::size_t>(position)]
                                                                          : -1;
}

// The terms over copied variables only, renumbered.
record::LinearTerms compact_terms(const record::LinearTerms& source, const std::vector<std::int32_t>& variable_map) {
  record::LinearTerms terms;
  terms.constant = source.constant;
  terms.name_id = source.name_id;
  terms.linear.reserve(source.linear.size());
  for (const record::LinearTerm& term : source.linear) {
    const std::int32_t index = mapped(variable_map, term.index);
    // Linear terms on removed variables are dropped.
    if (index >= 0) terms.linear.push_back({index, term.coefficient});
  }
  for (const record::QuadTerm& term : source.quadratic) {
    const std::int32_t first = mapped(variable_map, term.index1);
    const std::int32_t second = mapped(variable_map, term.index2);
    // A quadratic term survives only when both of its variables are kept.
    if (first >= 0 && second >= 0) terms.quadratic.push_back({first, second, term.coefficient});
  }
  return terms;
}

std::int32_t count_indicators(const std::vector<record::Constraint>& rows) {
  std::int32_t count = 0;
  // Counts rows that carry an indicator variable (index 0 or more).
  for (const record::Constraint& row : rows) count += row.indicator_variable >= 0 ? 1 : 0;
  return count;
}

// The flat general constraints. A constraint that names a variable the
// export would not write fails the whole export: a write must not quietly
// change the model.
std::vector<record::GeneralConstraintItem> flat_general_constraints(ModelBuilder& builder,
                                                                    const std::vector<std::int32_t>* variable_map) {
  const auto write_position = [&](std::int32_t position) {
    // Every variable reference is checked against the live records before anything is written.
    if (position < 0 || position >= builder.variables.record_count()) throw_catalog_error(kBadIndexMessage, position);
    if (builder.variables.is_removed(position)) throw_catalog_error(kRemovedMessage, position);
    // A null map means nothing is removed, and positions are written unchanged.
    return variable_map != nullptr ? mapped(*variable_map, position) : position;
  };
  const auto write_variable = [&](const VariableGeneralExpr& node) {
    const auto linked = node.linked_model();
    // A node with no linked model passes; one linked to another builder fails.
    if (linked && linked.get() != &builder) throw_catalog_error(kOtherModelMessage);
    return write_position(node.position);
  };
  std::vector<record::GeneralConstraintItem> items;
  items.reserve(builder.general_constraints.size());
  for (const auto& record : builder.general_constraints) {
    record::GeneralConstraintItem item;
    item.name = record->name;
    // The constraint's own result variable goes through the same checks as its expression nodes.
    item.variable = write_position(record->variable);
    flatten_general_expression(item.nodes, *record->expression, -1, write_variable);
    items.push_back(std::move(item));
  }
  return items;
}

}  // namespace

std::shared_ptr<record::Model> ModelBuilder::export_model_record(std::vector<std::int32_t>& variable_map,
                                                                 std::vector<std::int32_t>& constraint_map) {
  // Pending names are entered before either branch reads the stores.
  variables.enter_pending_names();
  constraints.enter_pending_names();
  if (variables.removed_count == 0 && constraints.removed_count == 0) {
    // Nothing removed: the writers read the builder's own record in place.
    model->general_constraints = flat_general_constraints(*this, nullptr);
    model->indicator_count = count_indicators(model->constraints);
    return model;
  }

  std::vector<std::int32_t> vm = position_map(variables);
  std::vector<std::int32_t> cm = position_map(constraints);
  // General constraints are flattened before the copy is built, so a failure here leaves the
  // caller's maps and the model unchanged.
  std::vector<record::GeneralConstraintItem> general = flat_general_constraints(*this, &vm);

  auto copy = std::make_shared<record::Model>();
  copy->name = model->name;
  copy->sense = model->sense;
  for (std::size_t p = 0; p < vm.size(); ++p) {
    if (vm[p] >= 0) copy->variables.push_back(model->variables[p]);
  }
  for (std::size_t p = 0; p < cm.size(); ++p) {
    if (cm[p] < 0) continue;
    const record::Constraint& source = model->constraints[p];
    // The row is rebuilt field by field; only the fields set below carry over.
    record::Constraint row;
    row.lower = source.lower;
    row.upper = source.upper;
    row.indicator_value = source.indicator_value;
    // A row whose indicator variable is gone becomes a plain row.
    row.indicator_variable = source.indicator_variable < 0 ? -1 : mapped(vm, source.indicator_variable);
    row.expression = compact_terms(source.expression, vm);
    copy->constraints.push_back(std::move(row));
  }
  // The objective is compacted the same way, dropping terms on removed variables.
  copy->objective = compact_terms(model->objective, vm);
  copy->general_constraints = std::move(general);
  copy->indicator_count = count_indicators(copy->constraints);
  // The maps are handed back only at the end, after every step that can throw.
  variable_map = std::move(vm);
  constraint_map = std::move(cm);
  return copy;
}

}  // namespace velquora::cpp_impl

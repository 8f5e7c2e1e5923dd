/*
 * Checks that every index in a model record names a column or node of that same record, and that
 * each general constraint's flat node list forms a well-shaped tree. record_indexes_valid walks
 * the objective, rows, indicators, general constraints and SOS entries and stops at the first
 * failure. The shape check reads parent positions and node types as they stand, so it needs the
 * index check to have passed first.
 */
#include "files/record_check.h"

#include <vector>

#include "core/gen_expr_tables.h"

namespace velquora::cpp_impl {

namespace {

bool column_in_range(std::int32_t index, std::size_t columns) {
  return index >= 0 && static_cast<std::size_t>(index) < columns;
}

bool terms_in_range(const record::LinearTerms& terms, std::size_t columns) {
  for (const record::LinearTerm& term : terms.linear) {
    if (!column_in_range(term.index, columns)) return false;
  }
  for (const record::QuadTerm& term : terms.quadratic) {
    if (!column_in_range(term.index1, columns) || !column_in_range(term.index2, columns)) return false;
  }
  return true;
}

}  // namespace

bool general_constraint_indexes_valid(const record::GeneralConstraintItem& item, std::size_t columns) {
  if (!column_in_range(item.variable, columns)) return false;
  for (std::size_t n = 0; n < item.nodes.size(); ++n) {
    const record::GenExprItem& node = item.nodes[n];
    if (node.type < 0 || node.type >= kGenExprTypeCount) return false;
    if (node.type == variable && !column_in_range(node.value.variable, columns)) return false;
    // Requiring each parent to come earlier rules out cycles and leaves node 0 as the only root;
    // nodes 0, 1, 2 with parents -1, 0, 0 pass, while parent 2 for node 1 fails.
    const bool parent_ok = n == 0 ? node.parent == -1 : node.parent >= 0 && static_cast<std::size_t>(node.parent) < n;
    if (!parent_ok) return false;
  }
  return true;
}

bool general_constraint_shape_valid(const record::GeneralConstraintItem& item) {
  std::vector<int> operands(item.nodes.size(), 0);
  for (std::size_t n = 1; n < item.nodes.size(); ++n) {
    const auto parent = static_cast<std::size_t>(item.nodes[n].parent);
    const int arity = gen_expr_type_arity(static_cast<gen_expr_type>(item.nodes[parent].type));
    // Constants and variables have arity 0; n-ary nodes (-1) take any number.
    if (arity >= 0 && ++operands[parent] > arity) return false;
  }
  return true;
}

bool record_indexes_valid(const record::Model& model) {
  const std::size_t columns = model.variables.size();
  if (!terms_in_range(model.objective, columns)) return false;
  for (const record::Constraint& row : model.constraints) {
    if (!terms_in_range(row.expression, columns)) return false;
    if (row.indicator_variable >= 0 && !column_in_range(row.indicator_variable, columns)) return false;
  }
  for (const record::GeneralConstraintItem& item : model.general_constraints) {
    if (!general_constraint_indexes_valid(item, columns)) return false;
  }
  for (const record::SosRecord& sos : model.sos) {
    for (const record::SosEntry& entry : sos.entries) {
      if (!column_in_range(entry.index, columns)) return false;
    }
  }
  return true;
}

}  // namespace velquora::cpp_impl

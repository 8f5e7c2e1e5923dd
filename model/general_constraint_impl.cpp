/*
 * Implements general constraints: a shared record holding an expression tree, a variable position
 * and a name; a wrapper handle that views that record; and builder helpers that check, append,
 * find, rename and erase records. The builder keeps a list of records and two maps, record to
 * position and name to position. Appending updates both maps in place, while erasing or renaming
 * rebuilds them from the list, so each position stays equal to a list index. A wrapper looks up
 * its record's position by pointer identity on every call, so a handle whose record was removed,
 * or that has no model, acts as outside the model.
 */
#include "model/general_constraint_impl.h"

#include <cstring>
#include <utility>

#include "core/catalog_ids.h"
#include "model/model_builder.h"
#include "model/variable_impl.h"

namespace velquora::cpp_impl {

namespace {

// Positions and names after the list has changed in the middle. When several
// records share a name the last one keeps it, as when they were added.
void rebuild_general_constraint_maps(ModelBuilder& builder) {
  // Both maps are cleared and refilled because erasing shifts every later index. Later records
  // overwrite earlier ones in the name map, so if records 0 and 2 are both named "c", then "c"
  // maps to 2.
  builder.general_constraint_positions.clear();
  builder.general_constraint_positions_by_name.clear();
  for (std::size_t i = 0; i < builder.general_constraints.size(); ++i) {
    const auto& record = builder.general_constraints[i];
    builder.general_constraint_positions[record] = static_cast<std::int32_t>(i);
    builder.general_constraint_positions_by_name[record->name] = static_cast<std::int32_t>(i);
  }
}

void rename_in_model(ModelBuilder& builder, std::int32_t position, const char* name) {
  // An empty name is reported with kInvalidVariableNameMessage, and a name that starts with a
  // blank is reported with kConstraintNameBlankMessage.
  if (name[0] == '\0') throw_catalog_error(kInvalidVariableNameMessage, name);
  if (name[0] == ' ') throw_catalog_error(kConstraintNameBlankMessage);
  const auto& names = builder.general_constraint_positions_by_name;
  const auto found = names.find(name);
  // The record keeping its own name does not count as a clash, so renaming a constraint to its
  // current name succeeds.
  const bool other_has_it = found != names.end() && found->second != position;
  // A name that find_constraint reports at a non-negative position also counts as taken. That
  // check is separate from the general constraint names.
  if (other_has_it || builder.find_constraint(std::strlen(name), name) >= 0) {
    throw_catalog_error(kConstraintNameTakenMessage, name);
  }
  builder.general_constraints[static_cast<std::size_t>(position)]->name = name;
  rebuild_general_constraint_maps(builder);
}

}  // namespace

GeneralConstraintWrapper::GeneralConstraintWrapper(std::shared_ptr<ModelBuilder> model,
                                                   std::shared_ptr<GeneralConstraint> record)
    : model(std::move(model)), record(std::move(record)) {}

GeneralConstraintWrapper::~GeneralConstraintWrapper() = default;

void GeneralConstraintWrapper::Release() { delete this; }

void GeneralConstraintWrapper::Remove() {
  guarded(this, [&] {
    // The position is -1 when there is no model or the map no longer holds this record, for
    // example after an earlier Remove.
    const std::int32_t position = model ? general_constraint_position(*model, record) : -1;
    if (position < 0) throw_catalog_error(kForeignConstraintMessage);
    erase_general_constraint(*model, position);
  });
}

IGeneralExpression* GeneralConstraintWrapper::GetExpression() {
  // Returns a reference handle, not a copy, so changes made through it reach the record's tree and
  // the model that holds it.
  return guarded(this, nullptr, [&] { return new OriginGeneralExpr(record->expression); });
}

IVariable* GeneralConstraintWrapper::GetVariable() {
  // The variable handle gets this wrapper's model and the record's position. The model may be null
  // for a record outside any model.
  return guarded(this, nullptr, [&] { return new VariableImpl(model, record->variable); });
}

const char* GeneralConstraintWrapper::GetName() {
  clear_error();
  return record->name.c_str();
}

void GeneralConstraintWrapper::SetName(const char* name) {
  guarded(this, [&] {
    // require_name runs before either branch, so whatever it checks applies both inside and
    // outside a model.
    require_name(name);
    const std::int32_t position = model ? general_constraint_position(*model, record) : -1;
    if (position >= 0) {
      rename_in_model(*model, position, name);
    } else {
      record->name = name;
    }
  });
}

std::shared_ptr<GeneralConstraint> make_general_constraint(const GeneralExpressionImplBase& expression,
                                                           std::int32_t variable, std::string name) {
  auto record = std::make_shared<GeneralConstraint>();
  // attachable_copy makes a deep copy of an ordinary tree but shares the target of a reference
  // node. Later edits to the caller's tree therefore reach the record only in the reference case.
  record->expression = attachable_copy(expression);
  record->variable = variable;
  record->name = std::move(name);
  return record;
}

void check_general_constraint(ModelBuilder& builder, GeneralExpressionImplBase& expression, std::int32_t variable) {
  // Validity is checked first so that the node walk below runs over a well-formed tree with no
  // cycle.
  if (!tree_is_valid(expression)) throw_catalog_error(kInvalidExpressionMessage);
  // Called only for its checks on the bound variable; its result is unused.
  builder.get_variable_record(variable);
  visit_general_nodes(expression, [&](GeneralExpressionImplBase& node) {
    const auto* variable_node = dynamic_cast<const VariableGeneralExpr*>(&node);
    if (variable_node == nullptr) return true;
    const auto linked = variable_node->linked_model();
    // An expired model link also returns null here and is reported as foreign.
    if (!linked) throw_catalog_error(kForeignVariableMessage);
    if (linked.get() != &builder) throw_catalog_error(kOtherModelMessage);
    builder.get_variable_record(variable_node->position);
    return true;
  });
}

std::int32_t append_general_constraint(ModelBuilder& builder, std::shared_ptr<GeneralConstraint> record) {
  // The position is the list size before the push, so three existing records give position 3.
  const auto position = static_cast<std::int32_t>(builder.general_constraints.size());
  builder.general_constraints.push_back(record);
  builder.general_constraint_positions[record] = position;
  // A duplicate name is overwritten and points to the newest record.
  builder.general_constraint_positions_by_name[record->name] = position;
  return position;
}

std::int32_t general_constraint_position(const ModelBuilder& builder,
                                         const std::shared_ptr<GeneralConstraint>& record) {
  // The lookup uses the shared pointer's identity, not the name, so two records with equal
  // contents stay distinct.
  const auto found = builder.general_constraint_positions.find(record);
  return found == builder.general_constraint_positions.end() ? -1 : found->second;
}

void erase_general_constraint(ModelBuilder& builder, std::int32_t position) {
  // After the erase, the record that was at position 2 of 3 sits at 1; the rebuild puts that into
  // both maps.
  builder.general_constraints.erase(builder.general_constraints.begin() + position);
  rebuild_general_constraint_maps(builder);
}

}  // namespace velquora::cpp_impl

/*
 * Keeps a plain record::Model together with two element stores that hold what the record lacks:
 * removal marks, positions and name maps for rows and variables. Constructors and the reset
 * functions bind each store to the matching record vector. Name look-ups go through the stores,
 * and the name setters first validate the text and then rename by a names-holder id. New rows are
 * named either from the caller's name, made unique against rows and general constraints, or from
 * the first free default numbered name. Free helpers at the end check that integer bounds are
 * integral.
 */
#include "model/model_builder.h"

#include <cmath>
#include <cstring>
#include <utility>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// A bound whose distance above its floor exceeds this counts as non-integral.
constexpr double kIntegralTolerance = 1e-14;
// Doubles of this magnitude or more have no fractional part, so integral_floor returns them
// unchanged; for an infinite bound inf - inf is NaN, NaN > tolerance is false, and the bound
// passes.
constexpr double kExactIntegerLimit = 4503599627370496.0;  // 2^52

// Uses strlen, so the caller must have ruled out null first.
std::string_view view(const char* name) { return std::string_view(name, std::strlen(name)); }

}  // namespace

ModelBuilder::ModelBuilder() : ModelBuilder(std::make_shared<record::Model>()) {}

// Both stores are reset at once so that records already in a record read from a file are covered
// by the stores.
ModelBuilder::ModelBuilder(std::shared_ptr<record::Model> record) : model(std::move(record)) {
  reset_constraint_store();
  reset_variable_store();
}

void ModelBuilder::reset_constraint_store() { constraints.reset(model->constraints); }

void ModelBuilder::reset_variable_store() { variables.reset(model->variables); }

// The store's live_record does the range and removal checks that the header lists.
record::Variable& ModelBuilder::get_variable_record(std::int32_t position) { return variables.live_record(position); }

record::Constraint& ModelBuilder::get_constraint_record(std::int32_t position) {
  return constraints.live_record(position);
}

// The explicit length allows a name that is not NUL-terminated.
std::int32_t ModelBuilder::find_variable(std::size_t length, const char* name) {
  return variables.find(std::string_view(name, length));
}

std::int32_t ModelBuilder::find_constraint(std::size_t length, const char* name) {
  return constraints.find(std::string_view(name, length));
}

std::int32_t ModelBuilder::get_variable_index(const char* name) {
  if (name == nullptr) throw_catalog_error(kNoVariableNamedMessage, "null");
  const std::int32_t position = variables.find(view(name));
  // The range is checked against record_count as well, even when find returned a non-negative
  // position.
  if (position < 0 || position >= variables.record_count()) throw_catalog_error(kNoVariableNamedMessage, name);
  return position;
}

std::int32_t ModelBuilder::get_constraint_index(const char* name) {
  if (name == nullptr) throw_catalog_error(kNoConstraintNamedMessage, "null");
  const std::int32_t position = constraints.find(view(name));
  if (position < 0 || position >= constraints.record_count()) {
    throw_catalog_error(kNoConstraintNamedMessage, name);
  }
  return position;
}

const char* ModelBuilder::get_variable_name(std::int32_t position) {
  // Called only for its checks, so an out-of-range or removed position throws before the names
  // holder is read.
  get_variable_record(position);
  return get_names_holder()->get_name(variables.name_id(position));
}

void ModelBuilder::set_variable_name(std::int32_t position, const char* name) {
  require_name(name);
  // Empty and leading-blank names are rejected before the position is checked.
  if (name[0] == '\0') throw_catalog_error(kInvalidVariableNameMessage, name);
  if (name[0] == ' ') throw_catalog_error(kVariableNameStartMessage, name[0]);
  get_variable_record(position);
  const std::string_view text = view(name);
  const std::int32_t found = variables.find(text);
  // Setting a variable's current name again is a no-op rather than a "taken" error.
  if (found == position) return;
  if (found >= 0) throw_catalog_error(kVariableNameTakenMessage, name);
  // get_or_add_name interns the text; the store keeps only the returned id.
  variables.rename(position, get_names_holder()->get_or_add_name(text));
}

void ModelBuilder::set_constraint_name(std::int32_t position, const char* name) {
  // require_name rejects null before view calls strlen on it.
  const std::string_view text = view(require_name(name));
  const std::int32_t found = constraints.find(text);
  if (found == position) return;
  if (found >= 0) throw_catalog_error(kConstraintNameTakenMessage, name);
  get_constraint_record(position);
  constraints.rename(position, get_names_holder()->get_or_add_name(text));
}

void ModelBuilder::set_objective_name(const char* name) {
  const std::string_view text = view(require_name(name));
  // Only row names are checked here; the name is stored on the objective as an interned id.
  if (constraints.find(text) >= 0) throw_catalog_error(kObjectiveNameTakenMessage, name);
  model->objective.name_id = get_names_holder()->get_or_add_name(text);
}

std::int32_t ModelBuilder::add_variable_record(const record::Variable& record, std::int32_t name_id) {
  // The caller's record is copied, and the copy is appended, so the argument stays unchanged.
  return variables.append(record::Variable(record), name_id);
}

std::int32_t ModelBuilder::add_constraint_record(record::Constraint&& record, std::int32_t name_id) {
  return constraints.append(std::move(record), name_id);
}

void ModelBuilder::remove_variable(std::int32_t position) { variables.remove(position); }

void ModelBuilder::remove_constraint(std::int32_t position) { constraints.remove(position); }

std::string ModelBuilder::make_unique_variable_name(const char* prefix) { return variables.make_unique_name(prefix); }

bool ModelBuilder::general_constraint_named(const std::string& name) const {
  // The emptiness test skips hashing the name when there are no general constraints.
  return !general_constraint_positions_by_name.empty() && general_constraint_positions_by_name.count(name) != 0;
}

std::string ModelBuilder::get_constr_name(const char* name, const VelquoraLogOptions*, const char* prefix) {
  // A leading blank fails even when the name would otherwise be free.
  if (name != nullptr && name[0] == ' ') throw_catalog_error(kConstraintNameBlankMessage);
  const bool named = name != nullptr && name[0] != '\0';
  // Only rows are checked for a free name here. Example: "cap" not used by a row returns "cap"; if
  // a row has it, the result comes from make_unique_constraint_name("cap", ...). A null or empty
  // name uses the prefix.
  if (named && constraints.find(view(name)) < 0) return name;
  return make_unique_constraint_name(
      named ? name : prefix, [this](const std::string& candidate) { return general_constraint_named(candidate); });
}

std::int32_t ModelBuilder::add_constraint(const record::LinearTerms* terms, const char* name, double lower,
                                          double upper) {
  // Unnamed rows take their number without building a string or a name map.
  ElementStore<record::Constraint>::NumberedName row_name{-1, ElementStore<record::Constraint>::kUnknownNumber};
  // The unnamed path never calls get_constr_name, so no string is built for it.
  if (name == nullptr || name[0] == '\0') {
    // With no general constraints, the default name needs no extra predicate.
    row_name = general_constraint_positions_by_name.empty()
                   ? constraints.first_free_default_name()
                   : constraints.first_free_default_name(
                         [this](const std::string& candidate) { return general_constraint_named(candidate); });
  } else {
    // A named row keeps number kUnknownNumber; only the name id is set.
    row_name.id = get_names_holder()->get_or_add_name(get_constr_name(name, nullptr, "C"));
  }
  record::Constraint row;
  row.lower = lower;
  row.upper = upper;
  if (terms != nullptr) row.expression = *terms;
  // This is cleared for every row added here, named or not.
  constraints.default_names_only = false;
  // The returned record position is what callers wrap in a ConstraintImpl.
  return constraints.append(std::move(row), row_name.id, row_name.number);
}

const char* require_name(const char* name) {
  if (name == nullptr) throw_catalog_error(kInvalidVariableNameMessage, "null");
  return name;
}

// Example: 3.5 gives 3 and -0.5 gives -1, while 2^53 comes back as itself.
double integral_floor(double value) { return std::fabs(value) < kExactIntegerLimit ? std::floor(value) : value; }

void check_integer_bounds(double lower, double upper) {
  // Example: lower 1.5 has floor 1, and 0.5 > 1e-14 throws; lower -2 has difference 0 and passes.
  if (std::fabs(lower - integral_floor(lower)) > kIntegralTolerance) {
    throw_catalog_error(kNonIntegralLowerMessage, lower);
  }
  if (std::fabs(upper - integral_floor(upper)) > kIntegralTolerance) {
    throw_catalog_error(kNonIntegralUpperMessage, upper);
  }
}

}  // namespace velquora::cpp_impl

#pragma once

// The storage behind one model: the plain record with the model's variables,
// rows, objective and name, and beside it the element stores that the record
// lacks (removal marks, visible order, name maps) and the general
// constraints. Every handle and bound expression holds a shared pointer to
// the builder, so the contents outlive the model object.
//
// Operations fail by throwing velquora_exception (code -1, catalog text);
// the calling model, handle or expression records it.

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "model/element_store.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class GeneralConstraint;
struct VelquoraLogOptions;

class ModelBuilder : public std::enable_shared_from_this<ModelBuilder> {
 public:
  // A builder over a new empty record.
  ModelBuilder();
  // A builder over a record read from a file; every record is live.
  explicit ModelBuilder(std::shared_ptr<record::Model> record);
  ModelBuilder(const ModelBuilder&) = delete;
  ModelBuilder& operator=(const ModelBuilder&) = delete;

  void reset_constraint_store();
  void reset_variable_store();

  // Checked look-ups by record position: kBadIndexMessage out of range,
  // kRemovedMessage removed.
  record::Variable& get_variable_record(std::int32_t position);
  record::Constraint& get_constraint_record(std::int32_t position);

  // Record position of the element named, or -1.
  std::int32_t find_variable(std::size_t length, const char* name);
  std::int32_t find_constraint(std::size_t length, const char* name);
  // The same, failing with kNoVariableNamedMessage / kNoConstraintNamedMessage
  // when no element has the name.
  std::int32_t get_variable_index(const char* name);
  std::int32_t get_constraint_index(const char* name);

  // The variable's name, or null when it has none (kBadIndexMessage,
  // kRemovedMessage).
  const char* get_variable_name(std::int32_t position);
  // kInvalidVariableNameMessage null or empty, kVariableNameStartMessage
  // leading blank, kVariableNameTakenMessage taken, kBadIndexMessage,
  // kRemovedMessage.
  void set_variable_name(std::int32_t position, const char* name);
  // kConstraintNameTakenMessage taken, kBadIndexMessage, kRemovedMessage.
  void set_constraint_name(std::int32_t position, const char* name);
  // kObjectiveNameTakenMessage when a constraint has the name.
  void set_objective_name(const char* name);

  std::int32_t add_variable_record(const record::Variable& record, std::int32_t name_id);
  std::int32_t add_constraint_record(record::Constraint&& record, std::int32_t name_id);

  // kBadIndexMessage out of range; a removed record stays as it is.
  void remove_variable(std::int32_t position);
  void remove_constraint(std::int32_t position);

  std::string make_unique_variable_name(const char* prefix);
  // `taken_elsewhere(name)` may claim a candidate besides the rows.
  template <class TakenElsewhere>
  std::string make_unique_constraint_name(const char* prefix, TakenElsewhere&& taken_elsewhere) {
    return constraints.make_unique_name(prefix, taken_elsewhere);
  }

  // The name a new row or general constraint gets from the name asked for: the
  // name itself when free, else "<name>#<n>", "<prefix>#<n>" for none;
  // kConstraintNameBlankMessage for a leading blank. The log options are not
  // used.
  std::string get_constr_name(const char* name, const VelquoraLogOptions* log_options, const char* prefix);

  // Adds a row with a copy of `terms` (none when null);
  // kConstraintNameBlankMessage for a leading blank in the name. Returns the
  // row's record position.
  std::int32_t add_constraint(const record::LinearTerms* terms, const char* name, double lower, double upper);

  // The whole model as one plain record for the writers: the builder's own
  // record while nothing is removed, else a compacted copy, in which case the
  // maps from record positions to copied positions (-1 removed) replace the
  // given vectors. kRemovedMessage / kBadIndexMessage when a general constraint
  // refers to a removed or unknown variable; nothing changes then.
  std::shared_ptr<record::Model> export_model_record(std::vector<std::int32_t>& variable_map,
                                                     std::vector<std::int32_t>& constraint_map);

  // Whether a general constraint has the name.
  bool general_constraint_named(const std::string& name) const;

  std::shared_ptr<record::Model> model;
  ElementStore<record::Constraint> constraints{"C"};
  ElementStore<record::Variable> variables{"x"};
  std::vector<std::shared_ptr<GeneralConstraint>> general_constraints;
  std::unordered_map<std::shared_ptr<GeneralConstraint>, std::int32_t> general_constraint_positions;
  std::unordered_map<std::string, std::int32_t> general_constraint_positions_by_name;
};

// The name itself; kInvalidVariableNameMessage formatted with "null" for a null
// name, so that no name setter reads through a null text.
const char* require_name(const char* name);

// kNonIntegralLowerMessage / kNonIntegralUpperMessage when a finite bound of an
// integer variable is not integral (more than 1e-14 above the integer below
// it).
void check_integer_bounds(double lower, double upper);

// `value` rounded down when below 2^52 in magnitude, else itself; the
// integrality tests of bounds compare against it.
double integral_floor(double value);

}  // namespace velquora::cpp_impl

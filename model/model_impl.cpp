/*
 * Implements most of the model object's operations on a builder that it shares with every handle
 * and view it hands out. Each public operation runs its body inside guarded, which returns the
 * given fallback (null, 0, false or minimize) when the body fails. Clear and a file read do not
 * empty the shared builder: they swap in a new one and clear the old builder's name indexes, so
 * handles on the old builder find their elements gone. Options, the auxiliary text, MIP start
 * values and remote settings belong to the model object and survive such a swap.
 */
#include "model/model_impl.h"

#include <algorithm>
#include <utility>

#include "core/catalog_ids.h"
#include "core/numeric_locale.h"
#include "core/options/parameter_access.h"
#include "model/constraint_impl.h"
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/model_builder.h"
#include "model/model_log_callback.h"
#include "model/quad_expression_impl.h"
#include "model/variable_impl.h"

namespace velquora::cpp_impl {

// Starts from an empty builder and the default calculation settings, with output and console
// logging switched on.
ModelImpl::ModelImpl() : builder(std::make_shared<ModelBuilder>()), remote_settings(default_calculation_settings()) {
  mip_start_values.max_load_factor(1.0f);
  options.output_flag = true;
  options.log_to_console = true;
}

// The C log adapter registered for this model is dropped before the log file is closed;
// forget_log_adapter is noexcept, so the destructor cannot throw from that call.
ModelImpl::~ModelImpl() {
  forget_log_adapter(this);
  close_log_file(options);
}

ModelImpl* create_model() {
  ensure_period_decimal_point();
  return new ModelImpl();
}

// After this call the builder lives on for as long as any handle or view still holds it.
void ModelImpl::Release() { delete this; }

const char* ModelImpl::GetName() {
  // The pointer refers to the name held in the current builder, so it is valid only until the name
  // changes or the builder is swapped.
  return guarded(this, nullptr, [&] { return builder->model->name.c_str(); });
}

void ModelImpl::SetName(const char* name) {
  // If require_name throws, the old name is kept.
  guarded(this, [&] { builder->model->name = require_name(name); });
}

void ModelImpl::SetAuxiliaryText(const char* text) {
  guarded(this, [&] {
    // A null text is ignored without an error, and the previous text is kept.
    if (text != nullptr) auxiliary_text = text;
  });
}

// Reading and writing files: model_files.cpp.

int ModelImpl::GetIntParam(const char* name) {
  // Every parameter getter and setter works on this model's own options; a failed getter returns
  // 0, 0.0, null or false.
  return guarded(this, 0, [&] { return get_option_int(options, name); });
}

double ModelImpl::GetDblParam(const char* name) {
  return guarded(this, 0.0, [&] { return cpp_impl::get_option_double(options, name); });
}

const char* ModelImpl::GetStringParam(const char* name) {
  return guarded(this, nullptr, [&] { return cpp_impl::get_option_string(options, name).c_str(); });
}

bool ModelImpl::GetBoolParam(const char* name) {
  return guarded(this, false, [&] { return get_option_bool(options, name); });
}

void ModelImpl::SetIntParam(const char* name, int value) {
  guarded(this, [&] { set_option_int(options, name, value); });
}

void ModelImpl::SetDblParam(const char* name, double value) {
  guarded(this, [&] { set_option_double(options, name, value); });
}

void ModelImpl::SetStringParam(const char* name, const char* value) {
  guarded(this, [&] { set_option_string(options, name, value); });
}

void ModelImpl::SetBoolParam(const char* name, bool value) {
  guarded(this, [&] { set_option_bool(options, name, value); });
}

// Reuses the public getter, so a failure leaves the same error state and returns 0.0.
double ModelImpl::get_option_double(const char* name) { return GetDblParam(name); }

std::string ModelImpl::get_option_string(const char* name) {
  const char* text = GetStringParam(name);
  // A failed lookup returns null here, and that becomes an empty string.
  return text != nullptr ? std::string(text) : std::string();
}

void ModelImpl::SetLogFile(const char* file_name) {
  guarded(this, [&] { set_log_file(options, file_name); });
}

int ModelImpl::GetVariablesCount() {
  return guarded(this, 0, [&] { return builder->variables.count(); });
}

int ModelImpl::GetConstraintsCount() {
  return guarded(this, 0, [&] { return builder->constraints.count(); });
}

// The look-ups hand out a handle even when they fail, so that a caller that
// tests the error code afterwards still has something to release: record
// position 0 after a bad index, -1 (failing every operation) after an
// unknown name.
IVariable* ModelImpl::GetVariable(int index) {
  const std::int32_t position = guarded(this, 0, [&] { return builder->variables.position_of(index); });
  return new VariableImpl(builder, position);
}

IVariable* ModelImpl::GetVariableByName(const char* name) {
  const std::int32_t position = guarded(this, -1, [&] { return builder->get_variable_index(name); });
  return new VariableImpl(builder, position);
}

IConstraint* ModelImpl::GetConstraint(int index) {
  const std::int32_t row = guarded(this, 0, [&] { return builder->constraints.position_of(index); });
  return new ConstraintImpl(builder, row);
}

IConstraint* ModelImpl::GetConstraintByName(const char* name) {
  const std::int32_t row = guarded(this, -1, [&] { return builder->get_constraint_index(name); });
  return new ConstraintImpl(builder, row);
}

void ModelImpl::SetObjectiveSense(objective_sense sense) {
  // Any nonzero sense is stored as 1, which GetObjectiveSense reports as maximize; zero stays
  // minimize.
  guarded(this, [&] { builder->model->sense = sense != 0 ? 1 : 0; });
}

objective_sense ModelImpl::GetObjectiveSense() {
  return guarded(this, minimize, [&] { return builder->model->sense != 0 ? maximize : minimize; });
}

void ModelImpl::SetObjectiveOffset(double offset) {
  guarded(this, [&] { builder->model->objective.constant = offset; });
}

// The cast rejects a handle of the other kind. Terms with no variable may come from any model
// because they name no position, so an expression holding only the constant 5 can set the
// objective of any model.
template <class Impl, class Interface>
void ModelImpl::set_objective_from(const Interface* expression, objective_sense sense) {
  guarded(this, [&] {
    const auto* impl = dynamic_cast<const Impl*>(expression);
    if (impl == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    expr_data& data = *impl->shared_data;
    const record::LinearTerms* terms = expr_data_terms(data);
    if (terms == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    // Terms hold variable positions of the model they were built on.
    const ModelBuilder* bound = data.bound_model().get();
    if (has_terms(*terms) && bound != builder.get()) throw_catalog_error(kOtherModelMessage);
    record::LinearTerms& objective = builder->model->objective;
    // When the expression is a view of this very objective, its terms already are the objective,
    // and only the sense is set.
    if (terms != &objective) {
      // Copied whole before anything changes, so a failure keeps the old
      // objective.
      record::LinearTerms copy = *terms;
      objective.linear = std::move(copy.linear);
      objective.quadratic = std::move(copy.quadratic);
      objective.constant = copy.constant;
      objective.name_id = copy.name_id;
    }
    builder->model->sense = sense != 0 ? 1 : 0;
  });
}

void ModelImpl::SetObjectiveLinear(const ILinearExpression* expression, objective_sense sense) {
  set_objective_from<LinearExpressionImpl>(expression, sense);
}

void ModelImpl::SetObjectiveQuad(const IQuadExpression* expression, objective_sense sense) {
  set_objective_from<QuadExpressionImpl>(expression, sense);
}

// Only the terms and the constant are reset; the objective's name_id and the sense are kept.
void ModelImpl::ClearObjective() {
  guarded(this, [&] {
    record::LinearTerms& objective = builder->model->objective;
    objective.linear.clear();
    objective.quadratic.clear();
    objective.constant = 0.0;
  });
}

ILinearExpression* ModelImpl::GetObjective() {
  return guarded(this, nullptr, [&] { return make_linear_view(make_objective_data(builder)); });
}

IQuadExpression* ModelImpl::GetQuadObjective() {
  return guarded(this, nullptr, [&] { return make_quad_view(make_objective_data(builder)); });
}

// The solving operations live in solving/model_solve.cpp.

void ModelImpl::RemoveVar(const IVariable* variable) {
  // The variable must come from this builder. What happens to rows that use it is left to
  // remove_variable.
  guarded(this, [&] {
    const auto* impl = dynamic_cast<const VariableImpl*>(variable);
    if (impl == nullptr) throw_catalog_error(kInvalidRemovedVariableMessage);
    if (impl->builder != builder) throw_catalog_error(kForeignVariableMessage);
    builder->remove_variable(impl->position);
  });
}

void ModelImpl::RemoveConstr(IConstraint* constraint) {
  guarded(this, [&] {
    auto* impl = dynamic_cast<ConstraintImpl*>(constraint);
    if (impl == nullptr) throw_catalog_error(kInvalidRemovedConstraintMessage);
    // A free-standing constraint, or one already removed through its handle.
    if (!impl->builder || impl->row < 0) return;
    if (impl->builder != builder) throw_catalog_error(kForeignConstraintMessage);
    // Removal goes through the handle so its own row state is updated, and its error state is then
    // copied to the model.
    impl->Remove();
    copy_error(*impl);
  });
}

// Options, MIP start values, log settings and the calculation id are kept; only the contents are
// replaced.
void ModelImpl::Clear() {
  guarded(this, [&] {
    // The new builder is made before the old one is touched, so a failed allocation leaves the
    // model as it was.
    auto fresh = std::make_shared<ModelBuilder>();
    // Handles still on the old builder find every element removed.
    builder->variables.clear_name_index();
    builder->constraints.clear_name_index();
    builder = std::move(fresh);
  });
}

const char* ModelImpl::GetCalcUID() {
  return guarded(this, nullptr, [&] { return calc_uid.c_str(); });
}

// The model counts as a MIP as soon as any variable has a type other than continuous; an empty
// model does not.
bool ModelImpl::IsMip() {
  return guarded(this, false, [&] {
    const auto& variables = builder->model->variables;
    return std::any_of(variables.begin(), variables.end(),
                       [](const record::Variable& v) { return v.type != continuous; });
  });
}

// True for any general constraint, whether built or still in record form, any quadratic objective
// term, or any row with a quadratic term; a model with only linear rows and a linear objective
// gives false.
bool ModelImpl::IsNonlinear() {
  return guarded(this, false, [&] {
    const record::Model& record = *builder->model;
    if (!builder->general_constraints.empty() || !record.objective.quadratic.empty() ||
        !record.general_constraints.empty()) {
      return true;
    }
    return std::any_of(record.constraints.begin(), record.constraints.end(),
                       [](const record::Constraint& row) { return !row.expression.quadratic.empty(); });
  });
}

int ModelImpl::GetGeneralConstraintsCount() {
  // Counts only the constraints built in the builder, not items still waiting in the record.
  return guarded(this, 0, [&] { return static_cast<int>(builder->general_constraints.size()); });
}

// The general-constraint operations live in model_general_constraints.cpp,
// the bulk matrix operations in matrix_model.cpp and the log callback in
// model_log_callback.cpp.

}  // namespace velquora::cpp_impl

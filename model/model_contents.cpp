// Filling a model one element at a time: variables, constraints from
// expressions and from constraint objects, and MIP start values.

#include "core/catalog_ids.h"
#include "model/model_impl.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <utility>

#include "core/exact_cast.h"
#include "files/solution_file.h"
#include "model/constraint_impl.h"
#include "model/element_rules.h"
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/model_builder.h"
#include "model/quad_expression_impl.h"
#include "model/variable_impl.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The start values travel to the solver as lines of a solution file; a line
// break (or a NUL, which ends the text early) inside a name would forge or
// cut lines.
void check_mip_start_name(std::string_view name) {
  // The explicit length of 3 puts the NUL in the search set; a plain literal would end at the NUL
  // and search only "\r\n".
  if (name.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos) {
    // The string copy gives a terminated text for the message, since a string_view need not be
    // terminated.
    throw_catalog_error(kInvalidVariableNameMessage, std::string(name).c_str());
  }
}

}  // namespace

// A constant alone does not count as a term.
bool has_terms(const record::LinearTerms& terms) { return !terms.linear.empty() || !terms.quadratic.empty(); }

IVariable* ModelImpl::AddVariable(variable_type type, const char* name, double lower, double upper,
                                  double objective_coeff) {
  const std::int32_t position = guarded(this, -1, [&] {
    type = static_cast<variable_type>(known_variable_type(type));
    // The bounds check runs before the name look-up, so a redefinition with lower 2 and upper 1
    // also fails.
    if (lower > upper) throw_catalog_error(kBadVariableBoundsMessage, upper, lower);
    bool named = false;
    if (name != nullptr && name[0] != '\0') {
      // A leading blank is rejected even for a name that already exists.
      if (name[0] == ' ') throw_catalog_error(kVariableNameStartMessage, name[0]);
      const std::int32_t existing = builder->find_variable(std::strlen(name), name);
      if (existing >= 0) {
        // Adding a name again redefines that variable instead of making one.
        record::Variable& record = builder->get_variable_record(existing);
        record.type = type;
        record.lower = lower;
        record.upper = upper;
        // Only the first objective term for the variable is updated; if it has none, the new
        // coefficient is not added.
        for (record::LinearTerm& term : builder->model->objective.linear) {
          if (term.index == existing) {
            term.coefficient = objective_coeff;
            break;
          }
        }
        return existing;
      }
      named = true;
    }
    // Semi-integer variables get the same integral-bound check as integers.
    if (type == integer || type == semiinteger) {
      check_integer_bounds(lower, upper);
    } else if (type == binary) {
      // Binary bounds are replaced by binary_bound's result before being stored.
      lower = binary_bound(lower);
      upper = binary_bound(upper);
    }
    // Unnamed: the first free "x#n" from the count upward, found by number.
    const ElementStore<record::Variable>::NumberedName variable_name =
        named
            ? ElementStore<record::Variable>::NumberedName{get_names_holder()->get_or_add_name(std::string_view(name)),
                                                           ElementStore<record::Variable>::kUnknownNumber}
            : builder->variables.first_free_default_name();
    builder->variables.default_names_only = false;
    record::Variable record;
    record.type = type;
    record.lower = lower;
    record.upper = upper;
    const std::int32_t added = builder->variables.append(std::move(record), variable_name.id, variable_name.number);
    // A negligible coefficient adds no objective term, so the objective holds only non-negligible
    // entries.
    if (!is_negligible(objective_coeff)) {
      builder->model->objective.linear.push_back({added, objective_coeff});
    }
    return added;
  });
  return new VariableImpl(builder, position);
}

IConstraint* ModelImpl::add_constraint_from_terms(const record::LinearTerms& terms, const ModelBuilder* bound,
                                                  const char* name, double lower, double upper, int foreign_message) {
  // Example: a constant of 3 with bounds [0, 5] returns a detached FreeConstraint, and with bounds
  // [4, 5] it throws; a NaN constant fails both comparisons and throws.
  if (!has_terms(terms)) {
    // Nothing to add; but a constant that breaks its bounds is an
    // infeasible model, which must not vanish silently.
    if (!(lower <= terms.constant && terms.constant <= upper)) throw_catalog_error(kAddConstraintMessage);
    // The free constraint stores only the builder and no row, so AddConstraint later treats it as
    // bound to this model.
    auto record = std::make_shared<FreeConstraint>();
    record->builder = builder;
    return new ConstraintImpl(std::move(record));
  }
  // Terms hold variable positions of the model they were built on.
  if (bound != builder.get()) throw_catalog_error(foreign_message);
  const std::int32_t row = builder->add_constraint(&terms, name, lower, upper);
  // A negative position from the builder is reported as a failed add.
  if (row < 0) throw_catalog_error(kAddConstraintMessage);
  return new ConstraintImpl(builder, row);
}

template <class Impl, class Interface>
IConstraint* ModelImpl::add_constraint_from(const Interface* expression, const char* name, double lower, double upper) {
  return guarded(this, nullptr, [&] {
    const auto* impl = exact_cast<Impl>(expression);
    if (impl == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    expr_data& data = *impl->shared_data;
    // An expression whose data yields no terms is rejected like a wrong expression type.
    const record::LinearTerms* terms = expr_data_terms(data);
    if (terms == nullptr) throw_catalog_error(kInvalidExpressionMessage);
    return add_constraint_from_terms(*terms, data.bound_model().get(), name, lower, upper, kOtherModelMessage);
  });
}

IConstraint* ModelImpl::AddConstraintLinear1(const ILinearExpression* expression, constraint_sense sense,
                                             const char* name, double rhs) {
  return guarded(this, nullptr, [&] {
    // The sense and right-hand side become a lower and upper bound before the shared path is
    // taken.
    const RowBounds bounds = known_row_bounds(sense, rhs);
    return add_constraint_from<LinearExpressionImpl>(expression, name, bounds.lower, bounds.upper);
  });
}

IConstraint* ModelImpl::AddConstraintQuad2(const IQuadExpression* expression, const char* name, double lower,
                                           double upper) {
  // add_constraint_from does its own guarding, so this wrapper adds none.
  return add_constraint_from<QuadExpressionImpl>(expression, name, lower, upper);
}

IConstraint* ModelImpl::AddConstraintQuad1(const IQuadExpression* expression, constraint_sense sense, const char* name,
                                           double rhs) {
  const RowBounds bounds = row_bounds(sense, rhs);
  return add_constraint_from<QuadExpressionImpl>(expression, name, bounds.lower, bounds.upper);
}

IConstraint* ModelImpl::AddConstraintLinear2(const ILinearExpression* expression, const char* name, double lower,
                                             double upper) {
  return add_constraint_from<LinearExpressionImpl>(expression, name, lower, upper);
}

IConstraint* ModelImpl::AddConstraint(const IConstraint* constraint, const char* name) {
  return guarded(this, nullptr, [&] {
    // The constraint records its own look-up failure (kBadIndexMessage,
    // kRemovedMessage).
    auto* impl = const_cast<ConstraintImpl*>(dynamic_cast<const ConstraintImpl*>(constraint));
    // A handle that fails its look-up yields no row and ends as kInvalidConstraintMessage.
    const record::Constraint* row = impl != nullptr ? impl->get_row() : nullptr;
    if (row == nullptr) throw_catalog_error(kInvalidConstraintMessage);
    // An attached handle names its model directly, and a free one names it through its record;
    // either way a constraint from another model fails the builder check.
    const ModelBuilder* bound = impl->attached ? impl->builder.get() : impl->record->builder.get();
    // Only the expression and bounds are copied; the new row takes the name given here, not the
    // source row's.
    return add_constraint_from_terms(row->expression, bound, name, row->lower, row->upper, kInvalidConstraintMessage);
  });
}

void ModelImpl::AddMipStartValueByName(const char* name, double value) {
  guarded(this, [&] {
    // A null name is ignored without an error.
    if (name == nullptr) return;
    check_mip_start_name(name);
    // A later value for the same name replaces the earlier one.
    mip_start_values.insert_or_assign(name, value);
  });
}

void ModelImpl::AddMipStartValue(const IVariable* variable, double value) {
  guarded(this, [&] {
    const auto* impl = dynamic_cast<const VariableImpl*>(variable);
    // This also rejects a variable handle from another model.
    if (impl == nullptr || impl->builder != builder) throw_catalog_error(kForeignVariableMessage);
    // A removed variable, or one without a name, reports through its handle.
    const char* name = const_cast<VariableImpl*>(impl)->GetName();
    if (name == nullptr) {
      // The handle's own error is copied into the model, and nothing is added.
      copy_error(*impl);
      return;
    }
    // Going through the by-name path applies the same line-break check.
    AddMipStartValueByName(name, value);
  });
}

void ModelImpl::AddMipStartValues(const char* solution_file) {
  guarded(this, [&] {
    if (solution_file == nullptr) throw_catalog_error(kUnreadableFileMessage, "null");
    UniversalSolution solution;
    if (!read_solution_file(solution, solution_file)) throw_catalog_error(kUnreadableFileMessage, solution_file);
    const SolutionValueMap& values = solution.value_map();
    // All or nothing: every name is checked before the first one is taken.
    for (const auto& entry : values) check_mip_start_name(entry.first);
    // The reserve happens after all checks, so a failed read or name changes nothing.
    mip_start_values.reserve(mip_start_values.size() + values.size());
    for (const auto& entry : values) mip_start_values.insert_or_assign(entry.first, entry.second);
  });
}

void ModelImpl::ClearMipStartValues() {
  guarded(this, [&] { mip_start_values.clear(); });
}

}  // namespace velquora::cpp_impl

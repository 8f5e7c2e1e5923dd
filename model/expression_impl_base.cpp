/*
 * Carries out the term operations that linear and quadratic expression handles share. Every
 * operation reaches the terms through terms(), which resolves the shared data's storage and fails
 * for a view that no longer resolves. Adding a variable or another expression's terms binds the
 * data to that model when it is unbound, and rejects a different model. Additions and removals go
 * through the handle's TermPositions indexes, so the indexes stay in step with the term vectors.
 * Each variable or pair is kept as one term, and a merged sum below kMergeTolerance is dropped.
 */
#include "model/expression_impl_base.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <utility>
#include <vector>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "core/exact_cast.h"
#include "model/model_builder.h"
#include "model/variable_impl.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Combined coefficients below this magnitude are dropped.
constexpr double kMergeTolerance = 1e-14;

// Example: 1.0 plus -0.999999999999995 leaves about 5e-15. That is below 1e-14, so the merged term
// is dropped.
bool negligible(double coefficient) { return std::fabs(coefficient) < kMergeTolerance; }

// The source terms to read while adding to `target`: a snapshot when they
// are the target itself, which grows and shrinks meanwhile.
template <class Term>
const std::vector<Term>& stable_items(const std::vector<Term>& source, const std::vector<Term>& target,
                                      std::vector<Term>& snapshot) {
  // When an expression is added to itself, the loop would read the vector it appends to and
  // removes from. Reading a copy keeps the loop's references valid and stops removals from
  // skipping items.
  if (&source != &target) return source;
  snapshot = source;
  return snapshot;
}

// A handle that exact_cast does not accept as a VariableImpl raises `message`, which the caller
// chooses, for example kForeignVariableMessage or kInvalidRemovedVariableMessage.
const VariableImpl& as_variable(const IVariable* variable, int message) {
  const auto* impl = exact_cast<VariableImpl>(variable);
  if (impl == nullptr) throw_catalog_error(message);
  return *impl;
}

// The variable's position, checked to be a live variable of `builder`.
std::int32_t live_position(ModelBuilder& builder, const VariableImpl& variable) {
  const ElementStore<record::Variable>& store = builder.variables;
  // The range check runs before is_live, so a position the model never had gets kBadIndexMessage
  // with the position, while a removed variable gets kRemovedVariableMessage.
  if (variable.position < 0 || variable.position >= store.record_count()) {
    throw_catalog_error(kBadIndexMessage, variable.position);
  }
  if (!store.is_live(variable.position)) throw_catalog_error(kRemovedVariableMessage);
  return variable.position;
}

}  // namespace

ExpressionImplBase::ExpressionImplBase(std::shared_ptr<expr_data> data) : shared_data(std::move(data)) {}

record::LinearTerms& ExpressionImplBase::terms() {
  record::LinearTerms* found = expr_data_terms(*shared_data);
  if (found == nullptr) throw_catalog_error(kInvalidExpressionMessage);
  return *found;
}

// For a view of a free-standing constraint this returns the constraint's own builder, so every
// view of that record shares one binding.
ModelBuilder* ExpressionImplBase::model() const { return shared_data->bound_model().get(); }

void ExpressionImplBase::check_term_index(int index, std::size_t size) {
  if (index < 0 || static_cast<std::size_t>(index) >= size) throw_catalog_error(kBadTermIndexMessage, index);
}

IVariable* ExpressionImplBase::term_variable(std::int32_t position) {
  // term_position rejects an unbound model or a removed variable first. is_live then catches a
  // position that is out of the store's range.
  if (!model()->variables.is_live(term_position(position))) throw_catalog_error(kBadIndexMessage, position);
  return new VariableImpl(shared_data->bound_model(), position);
}

std::int32_t ExpressionImplBase::term_position(std::int32_t position) {
  ModelBuilder* builder = model();
  // Unbound data gets the same message as a term whose variable was removed.
  if (builder == nullptr || builder->variables.is_removed(position)) {
    throw_catalog_error(kRemovedTermVariableMessage);
  }
  return position;
}

void ExpressionImplBase::bind_to_model_of(const VariableImpl& variable) {
  std::shared_ptr<ModelBuilder>& bound = shared_data->bound_model();
  // A variable with no builder, or a bound data object meeting a variable of another model, is
  // rejected before anything changes.
  if (!variable.builder || (bound && bound != variable.builder)) throw_catalog_error(kOtherModelMessage);
  // Liveness is checked before the binding is stored, so a removed variable leaves the data
  // unbound.
  if (!bound) {
    live_position(*variable.builder, variable);
    bound = variable.builder;
  }
}

void ExpressionImplBase::bind_to_model_of(expr_data& source, std::size_t count) {
  std::shared_ptr<ModelBuilder>& bound = shared_data->bound_model();
  const std::shared_ptr<ModelBuilder>& other = source.bound_model();
  // Unbound data takes the source's binding, even an empty one. A source with no terms to give may
  // belong to another model without error, though its constant is still added.
  if (!bound) {
    bound = other;
  } else if (other != bound && count > 0) {
    throw_catalog_error(kOtherModelMessage);
  }
}

void ExpressionImplBase::add_linear_term(const IVariable* variable, double coefficient) {
  record::LinearTerms& target = terms();
  // terms() runs before this early return, so even a zero coefficient fails on a view that cannot
  // be resolved.
  if (coefficient == 0.0) return;
  const VariableImpl& impl = as_variable(variable, kForeignVariableMessage);
  bind_to_model_of(impl);
  const std::int32_t position = live_position(*model(), impl);
  const std::int32_t found = linear_positions_.find(target.linear, term_key(record::LinearTerm{position, 0.0}));
  // An existing term takes the sum and is dropped if the sum cancels; for example, 2.0 and then
  // -2.0 removes it. A new term is appended only when its own coefficient reaches the tolerance.
  if (found >= 0) {
    double& sum = target.linear[static_cast<std::size_t>(found)].coefficient;
    sum += coefficient;
    if (negligible(sum)) linear_positions_.remove(target.linear, found);
  } else if (std::fabs(coefficient) >= kMergeTolerance) {
    linear_positions_.append(target.linear, record::LinearTerm{position, coefficient});
  }
}

void ExpressionImplBase::add_quad_term(const IVariable* first, const IVariable* second, double coefficient) {
  record::LinearTerms& target = terms();
  if (coefficient == 0.0) return;
  const VariableImpl& one = as_variable(first, kForeignVariableMessage);
  const VariableImpl& two = as_variable(second, kForeignVariableMessage);
  // This check runs only while the data is unbound. Without it, binding to `one` would succeed and
  // `two` would then fail, leaving the data bound to `one`'s model.
  if (!model()) {
    // Both must come from one model before either binds the expression.
    if (one.builder != two.builder) throw_catalog_error(kOtherModelMessage);
  }
  bind_to_model_of(one);
  bind_to_model_of(two);
  ModelBuilder& builder = *model();
  const std::int32_t a = live_position(builder, one);
  const std::int32_t b = live_position(builder, two);
  const std::int32_t found = quad_positions_.find(target.quadratic, pair_key(a, b));
  if (found >= 0) {
    double& sum = target.quadratic[static_cast<std::size_t>(found)].coefficient;
    sum += coefficient;
    if (negligible(sum)) quad_positions_.remove(target.quadratic, found);
  } else if (std::fabs(coefficient) >= kMergeTolerance) {
    quad_positions_.append(target.quadratic, record::QuadTerm{a, b, coefficient});
  }
}

void ExpressionImplBase::remove_linear_term(int index) {
  record::LinearTerms& target = terms();
  check_term_index(index, target.linear.size());
  // The removal goes through the index so the index stays in step. Removal swaps terms, so the
  // last term may move into `index` and change its number.
  linear_positions_.remove(target.linear, index);
}

void ExpressionImplBase::remove_quad_term(int index) {
  record::LinearTerms& target = terms();
  check_term_index(index, target.quadratic.size());
  quad_positions_.remove(target.quadratic, index);
}

void ExpressionImplBase::remove_variable(const IVariable* variable) {
  // Only the variable's position is matched, with no binding check. If no term has that position,
  // nothing changes.
  const VariableImpl& impl = as_variable(variable, kInvalidRemovedVariableMessage);
  record::LinearTerms& target = terms();
  const std::int32_t found = linear_positions_.find(target.linear, term_key(record::LinearTerm{impl.position, 0.0}));
  if (found >= 0) linear_positions_.remove(target.linear, found);
}

void ExpressionImplBase::add_linear_part(expr_data& source, double mult) {
  record::LinearTerms& target = terms();
  record::LinearTerms* from = expr_data_terms(source);
  if (from == nullptr) throw_catalog_error(kInvalidExpressionMessage);
  std::vector<record::LinearTerm> snapshot;
  const std::vector<record::LinearTerm>& items = stable_items(from->linear, target.linear, snapshot);
  const double constant = from->constant;
  bind_to_model_of(source, items.size());
  ModelBuilder* builder = model();
  for (const record::LinearTerm& item : items) {
    // Terms whose variables were removed from the model, or all terms when nothing is bound, are
    // skipped rather than copied.
    if (builder == nullptr || !builder->variables.is_live(item.index)) continue;
    const double product = item.coefficient * mult;
    const std::int32_t found = linear_positions_.find(target.linear, term_key(item));
    // A new variable's term is appended with the product as it is. Only merged sums are compared
    // with the tolerance.
    if (found < 0) {
      linear_positions_.append(target.linear, record::LinearTerm{item.index, product});
      continue;
    }
    double& sum = target.linear[static_cast<std::size_t>(found)].coefficient;
    sum += product;
    if (negligible(sum)) linear_positions_.remove(target.linear, found);
  }
  // The constant is added even when every term was skipped.
  target.constant += mult * constant;
}

void ExpressionImplBase::add_quad_part(expr_data& source, double mult) {
  record::LinearTerms& target = terms();
  record::LinearTerms* from = expr_data_terms(source);
  if (from == nullptr) throw_catalog_error(kInvalidExpressionMessage);
  std::vector<record::QuadTerm> snapshot;
  const std::vector<record::QuadTerm>& items = stable_items(from->quadratic, target.quadratic, snapshot);
  bind_to_model_of(source, items.size());
  ModelBuilder* builder = model();
  std::vector<record::QuadTerm>& quadratic = target.quadratic;
  // Terms appended by this call are not merged with later ones of the source.
  const std::size_t existing = quadratic.size();
  // These are the positions changed by this call. They are checked for cancellation only after the
  // loop, because removing terms during the loop would shift positions that later lookups rely on.
  std::vector<std::int32_t> touched;
  touched.reserve(items.size());
  for (const record::QuadTerm& item : items) {
    if (builder == nullptr || !builder->variables.is_live(item.index1) || !builder->variables.is_live(item.index2)) {
      continue;
    }
    const double product = item.coefficient * mult;
    const std::int32_t found = quad_positions_.find(quadratic, term_key(item));
    // A merged sum is not tested here; the sweep below removes the sums that cancelled.
    if (found >= 0 && static_cast<std::size_t>(found) < existing) {
      quadratic[static_cast<std::size_t>(found)].coefficient += product;
      touched.push_back(found);
    } else {
      quad_positions_.append(quadratic, record::QuadTerm{item.index1, item.index2, product});
      touched.push_back(static_cast<std::int32_t>(quadratic.size() - 1));
    }
  }
  // Drop the combined terms that cancelled, from the highest position down so
  // that each swap-removal moves only terms already looked at.
  std::sort(touched.begin(), touched.end(), std::greater<>());
  // A position that was changed twice is removed at most once.
  touched.erase(std::unique(touched.begin(), touched.end()), touched.end());
  // Example: touched {2, 5, 5} sorts to {5, 5, 2} and then dedups to {5, 2}. Removing position 5
  // can move only a later term into it, so position 2 still holds the term that was checked.
  for (const std::int32_t position : touched) {
    if (negligible(quadratic[static_cast<std::size_t>(position)].coefficient)) {
      quad_positions_.remove(quadratic, position);
    }
  }
  // This also clears target terms of removed variables, which the loop above leaves in place.
  drop_removed_quad_terms();
}

void ExpressionImplBase::drop_removed_linear_terms() {
  record::LinearTerms& target = terms();
  ModelBuilder* builder = model();
  // With no variable ever removed, no term can refer to one, so the sweep is skipped.
  if (builder == nullptr || builder->variables.removed_count == 0) return;
  // The loop walks backward, so each swap-removal moves an already checked term into position `i`.
  for (std::size_t i = target.linear.size(); i-- > 0;) {
    if (builder->variables.is_removed(target.linear[i].index)) {
      linear_positions_.remove(target.linear, static_cast<std::int32_t>(i));
    }
  }
}

void ExpressionImplBase::drop_removed_quad_terms() {
  record::LinearTerms& target = terms();
  ModelBuilder* builder = model();
  if (builder == nullptr || builder->variables.removed_count == 0) return;
  for (std::size_t i = target.quadratic.size(); i-- > 0;) {
    const record::QuadTerm& term = target.quadratic[i];
    if (builder->variables.is_removed(term.index1) || builder->variables.is_removed(term.index2)) {
      quad_positions_.remove(target.quadratic, static_cast<std::int32_t>(i));
    }
  }
}

const char* ExpressionImplBase::name() {
  const record::LinearTerms& target = terms();
  // A row view reads its name from the constraint store, which enters a pending default name on
  // demand. Other storage uses the name id kept in the terms.
  if (shared_data->storage == expr_data::model_row)
    return get_names_holder()->get_name(model()->constraints.name_id(shared_data->row));
  return get_names_holder()->get_name(target.name_id);
}

void ExpressionImplBase::set_name(const char* name) {
  record::LinearTerms& target = terms();
  switch (shared_data->storage) {
    // Objective and row names go through the builder's setters rather than the name id in the
    // terms. Own data and record data store a names-holder id directly.
    case expr_data::objective: model()->set_objective_name(name); break;
    case expr_data::model_row: model()->set_constraint_name(shared_data->row, name); break;
    default: target.name_id = get_names_holder()->get_or_add_name(require_name(name)); break;
  }
}

std::shared_ptr<expr_data> ExpressionImplBase::free_copy() {
  const record::LinearTerms& source = terms();
  auto copy = make_own_data();
  // The copy keeps the binding but not the view: it is own data, so later edits to either side
  // leave the other unchanged.
  copy->builder = shared_data->bound_model();
  copy->terms = source;
  return copy;
}

}  // namespace velquora::cpp_impl

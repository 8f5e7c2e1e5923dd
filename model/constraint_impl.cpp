/*
 * Implements the constraint handle in two states. Attached to a model row, every access goes
 * through the builder; free-standing, it works on its own FreeConstraint record. current() picks
 * the record for either state and throws for a bad or removed row. The public methods wrap it in
 * guarded, so failures become error information with a fallback. Remove turns an attached handle
 * into a free one by copying the row before removing it.
 */
#include "model/constraint_impl.h"

#include <cfloat>
#include <cmath>
#include <limits>
#include <utility>

#include "core/catalog_ids.h"
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/model_builder.h"
#include "model/quad_expression_impl.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// Finite for SetRange: a NaN bound counts as finite.
bool finite_bound(double value) { return !(std::fabs(value) > DBL_MAX); }

}  // namespace

ConstraintImpl::ConstraintImpl(std::shared_ptr<ModelBuilder> builder, std::int32_t row)
    : builder(std::move(builder)), row(row), attached(1) {}

// builder is read from the parameter before the parameter is moved into the member record.
ConstraintImpl::ConstraintImpl(std::shared_ptr<FreeConstraint> record)
    : builder(record->builder), row(-1), attached(0), record(std::move(record)) {}

ConstraintImpl::~ConstraintImpl() = default;

// Only the handle is deleted; an attached row stays in its model.
void ConstraintImpl::Release() { delete this; }

record::Constraint& ConstraintImpl::current() {
  if (!attached) return *record;
  // An attached handle without a builder fails as a bad index of its row.
  if (!builder) throw_catalog_error(kBadIndexMessage, row);
  return builder->get_constraint_record(row);
}

record::Constraint* ConstraintImpl::get_row() {
  // The free path skips guarded and returns the owned record directly.
  if (!attached) return record.get();
  return guarded(this, nullptr, [&] { return &current(); });
}

void ConstraintImpl::Remove() {
  guarded(this, [&] {
    // A free handle has no row to remove, so the call does nothing.
    if (!attached) return;
    auto copy = std::make_shared<FreeConstraint>();
    builder->constraints.name_id(row);  // the free copy keeps a real name
    // Copies only the record::Constraint part into the free record; this must happen before
    // removal, since current() throws once the row is gone.
    static_cast<record::Constraint&>(*copy) = current();
    copy->builder = builder;
    // The builder is kept so the copy's terms still refer to the same model.
    builder->remove_constraint(row);
    row = -1;
    attached = 0;
    record = std::move(copy);
  });
}

ILinearExpression* ConstraintImpl::GetLinearExpression() {
  return guarded(this, nullptr, [&] {
    // Called only for its check: a bad or removed row fails here before any view is made.
    current();
    return make_linear_view(attached ? make_row_data(builder, row) : make_record_data(record));
  });
}

IQuadExpression* ConstraintImpl::GetQuadExpression() {
  return guarded(this, nullptr, [&] {
    current();
    return make_quad_view(attached ? make_row_data(builder, row) : make_record_data(record));
  });
}

void ConstraintImpl::SetUpperBound(double value) {
  guarded(this, [&] { current().upper = value; });
}

double ConstraintImpl::GetUpperBound() {
  return guarded(this, 0.0, [&] { return current().upper; });
}

void ConstraintImpl::SetLowerBound(double value) {
  guarded(this, [&] { current().lower = value; });
}

double ConstraintImpl::GetLowerBound() {
  return guarded(this, 0.0, [&] { return current().lower; });
}

double ConstraintImpl::GetRange() {
  // Falls back to infinity. For example, bounds [2, 5] give 3, and a lower bound of minus infinity
  // with a finite upper gives infinity.
  return guarded(this, std::numeric_limits<double>::infinity(), [&] {
    const record::Constraint& constraint = current();
    return constraint.upper - constraint.lower;
  });
}

void ConstraintImpl::SetRange(double range) {
  guarded(this, [&] {
    record::Constraint& constraint = current();
    const double lower = constraint.lower;
    const double upper = constraint.upper;
    // With lower 2, range 3 gives [2, 5], while range -3 or 0 gives [-1, 2] or [2, 2]. With lower
    // infinite and upper 10, range 4 gives [6, 10] and range -4 gives [10, 14].
    if (finite_bound(lower)) {
      if (range > 0) {
        constraint.upper = lower + range;
      } else {
        constraint.upper = lower;
        constraint.lower = lower + range;
      }
    } else if (!finite_bound(upper)) {
      throw_catalog_error(kRangeWithoutBoundsMessage);
    } else if (range > 0) {
      constraint.lower = upper - range;
    } else {
      constraint.lower = upper;
      constraint.upper = upper - range;
    }
  });
}

const char* ConstraintImpl::GetName() {
  return guarded(this, nullptr, [&] {
    const record::Constraint& constraint = current();
    // An attached row's id comes through constraints.name_id, which fills in a pending default
    // name first; a free record keeps its id in its expression.
    return get_names_holder()->get_name(attached ? builder->constraints.name_id(row) : constraint.expression.name_id);
  });
}

void ConstraintImpl::SetName(const char* name) {
  guarded(this, [&] {
    record::Constraint& constraint = current();
    if (attached) {
      builder->set_constraint_name(row, name);
    } else {
      // The free record gets a names-holder id for the checked name, while an attached row renames
      // through the builder.
      constraint.expression.name_id = get_names_holder()->get_or_add_name(require_name(name));
    }
  });
}

}  // namespace velquora::cpp_impl

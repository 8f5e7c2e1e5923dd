/*
 * Each method runs inside guarded and fetches the variable's record afresh from the builder by
 * position; a handle whose builder is gone fails with kBadIndexMessage. Bound setters first check
 * the new bound against the other one, then let bound_suits_type refuse values the type cannot
 * hold, or skip storing for unknown types. SetType stores the type and adjusts the existing bounds
 * to it.
 */
#include "model/variable_impl.h"

#include <cmath>
#include <utility>

#include "core/catalog_ids.h"
#include "model/model_builder.h"

namespace velquora::cpp_impl {

namespace {

// A bound within 1e-14 of its integral_floor counts as whole; 2.5 is off by 0.5 and is refused for
// an integer variable.
constexpr double kIntegralTolerance = 1e-14;

// Messages for a bound that does not suit the variable's type.
struct BoundMessages {
  int binary;
  int integer;
};

// Whether a bound `value` may be stored on a variable of `type`; throws when
// the type refuses it. Types beyond the known ones keep their bounds.
bool bound_suits_type(std::int32_t type, double value, BoundMessages messages) {
  switch (type) {
    case binary:
      // A binary bound must be exactly 0.0 or 1.0, with no tolerance.
      if (value != 0.0 && value != 1.0) throw_catalog_error(messages.binary, value);
      return true;
    case integer:
    case semiinteger:
      if (std::fabs(value - integral_floor(value)) > kIntegralTolerance) {
        throw_catalog_error(messages.integer, value);
      }
      return true;
    case continuous:
    case semicontinuous: return true;
    default: return false;
  }
}

}  // namespace

VariableImpl::VariableImpl(std::shared_ptr<ModelBuilder> builder, std::int32_t position)
    : position(position), builder(std::move(builder)) {}

VariableImpl::~VariableImpl() = default;

void VariableImpl::Release() { delete this; }

ModelBuilder& VariableImpl::model_builder() const {
  if (!builder) throw_catalog_error(kBadIndexMessage, position);
  return *builder;
}

// Looked up on every call rather than held, so each operation sees the record the builder keeps at
// this position now.
record::Variable& VariableImpl::record() const { return model_builder().get_variable_record(position); }

const char* VariableImpl::GetName() {
  return guarded(this, nullptr, [&]() -> const char* { return model_builder().get_variable_name(position); });
}

void VariableImpl::SetName(const char* name) {
  guarded(this, [&] { model_builder().set_variable_name(position, name); });
}

void VariableImpl::SetUpperBound(double value) {
  guarded(this, [&] {
    record::Variable& variable = record();
    // The order test comes first: with lower 0, SetUpperBound(-1) on a binary variable reports
    // kUpperBelowLowerMessage, not the binary message. An upper bound equal to the lower one
    // passes.
    if (variable.lower > value) throw_catalog_error(kUpperBelowLowerMessage, value, variable.lower);
    if (bound_suits_type(variable.type, value, {kBinaryUpperMessage, kIntegerUpperMessage})) {
      variable.upper = value;
    }
  });
}

double VariableImpl::GetUpperBound() {
  return guarded(this, 0.0, [&] { return record().upper; });
}

void VariableImpl::SetLowerBound(double value) {
  guarded(this, [&] {
    record::Variable& variable = record();
    // Only a strictly larger value fails, so a lower bound may equal the upper one.
    if (value > variable.upper) throw_catalog_error(kLowerAboveUpperMessage, value, variable.upper);
    if (bound_suits_type(variable.type, value, {kBinaryLowerMessage, kIntegerLowerMessage})) {
      variable.lower = value;
    }
  });
}

double VariableImpl::GetLowerBound() {
  return guarded(this, 0.0, [&] { return record().lower; });
}

void VariableImpl::Remove() {
  guarded(this, [&] { model_builder().remove_variable(position); });
}

variable_type VariableImpl::GetType() {
  return guarded(this, continuous, [&] {
    const std::int32_t type = record().type;
    // A stored type outside binary..semiinteger is reported as continuous.
    return type >= binary && type <= semiinteger ? static_cast<variable_type>(type) : continuous;
  });
}

void VariableImpl::SetType(variable_type type) {
  guarded(this, [&] {
    record::Variable& variable = record();
    // An unknown type is stored as continuous and leaves both bounds as they are.
    if (type < binary || type > semiinteger) {
      variable.type = continuous;
      return;
    }
    variable.type = type;
    // Binary replaces any previous bounds with 0 and 1, integer and semiinteger pass both bounds
    // through integral_floor, and the remaining types keep their bounds.
    if (type == binary) {
      variable.lower = 0.0;
      variable.upper = 1.0;
    } else if (type == integer || type == semiinteger) {
      variable.lower = integral_floor(variable.lower);
      variable.upper = integral_floor(variable.upper);
    }
  });
}

}  // namespace velquora::cpp_impl

#include "files/mps/row_form.h"

#include <cfloat>
#include <cmath>

namespace velquora::cpp_impl {

namespace {

bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

// A reader takes an L row as [rhs - |range|, rhs] and a G row as
// [rhs, rhs + |range|], so the side it computes may round away from the
// bound: with [1, 1e16] the range rounds to 1e16 and an L row reads back as
// [0, 1e16]. True when the G form, written from the lower side, comes back
// closer; a row whose L form comes back exactly stays L.
bool reads_back_closer_as_g(double lower, double upper, double range) {
  const double l_error = std::fabs((upper - std::fabs(range)) - lower);
  if (l_error == 0.0) return false;
  return std::fabs((lower + std::fabs(range)) - upper) < l_error;
}

}  // namespace

RowForm row_form(const record::Constraint& constraint) {
  RowForm row;
  const double lower = constraint.lower;
  const double upper = constraint.upper;
  const double constant = constraint.expression.constant;
  if (lower == upper) {
    row.type = 'E';
    row.rhs = lower - constant;
  } else if (is_infinite(upper)) {
    row.type = is_infinite(lower) ? 'N' : 'G';
    row.rhs = lower - constant;
  } else {
    row.type = 'L';
    row.rhs = upper - constant;
    if (!is_infinite(lower)) {
      row.range = upper - lower;
      if (reads_back_closer_as_g(lower - constant, row.rhs, row.range)) {
        row.type = 'G';
        row.rhs = lower - constant;
      }
    }
  }
  return row;
}

}  // namespace velquora::cpp_impl

#include "files/mps/row_form.h"

#include <cfloat>
#include <cmath>

namespace velquora::cpp_impl {

namespace {

bool is_infinite(double value) { return std::fabs(value) > DBL_MAX; }

}  // namespace

RowForm row_form(const record::Constraint& constraint) {
  RowForm row;
  const double lower = constraint.lower;
  const double upper = constraint.upper;
  if (lower == upper) {
    row.type = 'E';
    row.rhs = lower;
  } else if (is_infinite(upper)) {
    row.type = is_infinite(lower) ? 'N' : 'G';
    row.rhs = lower;
  } else {
    row.type = 'L';
    row.rhs = upper;
    if (!is_infinite(lower)) row.range = upper - lower;
  }
  row.rhs -= constraint.expression.constant;
  return row;
}

}  // namespace velquora::cpp_impl

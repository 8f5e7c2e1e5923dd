#pragma once

// Rules shared by every path that adds variables, rows or objective terms:
// which types are known, how binary bounds are tightened, which senses are
// known and which bounds they stand for, and which coefficients are too small
// to keep.

#include <cmath>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "velquora/base.h"

namespace velquora::cpp_impl {

// Coefficients at or below this magnitude make no term.
inline constexpr double kNegligibleCoefficient = 1e-14;

inline bool is_negligible(double coefficient) { return !(std::fabs(coefficient) > kNegligibleCoefficient); }

// An unknown type number stands for a continuous variable.
inline int known_variable_type(int type) { return type >= binary && type <= semiinteger ? type : continuous; }

// A binary bound is rounded (halves away from zero) into [0, 1].
inline double binary_bound(double value) {
  const double rounded = std::round(value);
  if (rounded > 1.0) return 1.0;
  if (rounded < 0.0) return 0.0;
  return rounded;
}

struct RowBounds {
  double lower;
  double upper;
};

// The bounds a sense and a right-hand side stand for; an unknown sense
// gives [0, 0].
inline RowBounds row_bounds(int sense, double rhs) {
  switch (sense) {
    case equal: return {rhs, rhs};
    case less_equal: return {-kVelquoraInf, rhs};
    case greater_equal: return {rhs, kVelquoraInf};
    default: return {0.0, 0.0};
  }
}

// Refuses a sense outside the enumeration, which would otherwise make the
// row an equation at 0 ("x <= 1" with a mistyped sense becoming x = 0).
inline void check_sense(int sense) {
  if (sense != equal && sense != less_equal && sense != greater_equal) throw_catalog_error(kSensesMessage);
}

// row_bounds of a sense that check_sense accepts.
inline RowBounds known_row_bounds(int sense, double rhs) {
  check_sense(sense);
  return row_bounds(sense, rhs);
}

}  // namespace velquora::cpp_impl

#pragma once

// Rules shared by every path that adds variables, rows or objective terms:
// which types are known, how binary bounds are tightened, which bounds a
// sense stands for and which coefficients are too small to keep.

#include <cmath>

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
    case equal:
      return {rhs, rhs};
    case less_equal:
      return {-kVelquoraInf, rhs};
    case greater_equal:
      return {rhs, kVelquoraInf};
    default:
      return {0.0, 0.0};
  }
}

}  // namespace velquora::cpp_impl

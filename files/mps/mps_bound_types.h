/*
 * Describes each BOUNDS keyword as data: whether its line carries a value, how each side of the
 * column's bounds is set (left alone, taken from the line or set to the rule's constant) and which
 * variable type the column takes. find_mps_bound_type looks a word up in the table by exact,
 * case-sensitive match.
 */
#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

#include "velquora/base.h"

namespace velquora::cpp_impl {

// How a bound line sets one side of its column's bounds.
enum class MpsBoundSide : std::uint8_t {
  keep,      // untouched
  value,     // the line's value
  constant,  // the rule's constant
};

struct MpsBoundType {
  std::string_view word;
  // Whether the line carries a value field; mps_bound_column_field uses it to spot a line one
  // field short.
  bool needs_value;
  MpsBoundSide lower;
  // Meaningful only when lower is constant, as with MI's minus infinity.
  double lower_constant;
  MpsBoundSide upper;
  double upper_constant;
  std::int32_t type;  // variable_type the column takes, or kMpsKeepType
};

inline constexpr std::int32_t kMpsKeepType = -1;

inline constexpr double kMpsInf = std::numeric_limits<double>::infinity();

// Bound types of the BOUNDS section, matched exactly.
inline constexpr MpsBoundType kMpsBoundTypes[] = {
    {"UP", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, kMpsKeepType},
    {"LO", true, MpsBoundSide::value, 0.0, MpsBoundSide::keep, 0.0, kMpsKeepType},
    {"FX", true, MpsBoundSide::value, 0.0, MpsBoundSide::value, 0.0, kMpsKeepType},
    {"MI", false, MpsBoundSide::constant, -kMpsInf, MpsBoundSide::keep, 0.0, kMpsKeepType},
    {"PL", false, MpsBoundSide::keep, 0.0, MpsBoundSide::constant, kMpsInf, kMpsKeepType},
    {"BV", false, MpsBoundSide::constant, 0.0, MpsBoundSide::constant, 1.0, variable_type::binary},
    {"LI", true, MpsBoundSide::value, 0.0, MpsBoundSide::keep, 0.0, variable_type::integer},
    {"UI", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, variable_type::integer},
    {"FR", false, MpsBoundSide::constant, -kMpsInf, MpsBoundSide::constant, kMpsInf, kMpsKeepType},
    {"SI", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, variable_type::semiinteger},
    {"SC", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, variable_type::semicontinuous},
};

inline const MpsBoundType* find_mps_bound_type(std::string_view word) {
  for (const MpsBoundType& type : kMpsBoundTypes)
    if (type.word == word) return &type;
  // Null for an unknown word, including a lower-case one.
  return nullptr;
}

}  // namespace velquora::cpp_impl

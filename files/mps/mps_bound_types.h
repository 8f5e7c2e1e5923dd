#pragma once

#include <cstdint>
#include <limits>
#include <string_view>

namespace velquora::cpp_impl {

// How a bound line sets one side of its column's bounds.
enum class MpsBoundSide : std::uint8_t {
  keep,      // untouched
  value,     // the line's value
  constant,  // the rule's constant
};

struct MpsBoundType {
  std::string_view word;
  bool needs_value;
  MpsBoundSide lower;
  double lower_constant;
  MpsBoundSide upper;
  double upper_constant;
  std::int32_t type;  // variable_type the column takes; -1 keeps it
};

inline constexpr double kMpsInf = std::numeric_limits<double>::infinity();

// Bound types of the BOUNDS section, matched exactly.
inline constexpr MpsBoundType kMpsBoundTypes[] = {
    {"UP", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, -1},
    {"LO", true, MpsBoundSide::value, 0.0, MpsBoundSide::keep, 0.0, -1},
    {"FX", true, MpsBoundSide::value, 0.0, MpsBoundSide::value, 0.0, -1},
    {"MI", false, MpsBoundSide::constant, -kMpsInf, MpsBoundSide::keep, 0.0, -1},
    {"PL", false, MpsBoundSide::keep, 0.0, MpsBoundSide::constant, kMpsInf, -1},
    {"BV", false, MpsBoundSide::constant, 0.0, MpsBoundSide::constant, 1.0, 1},
    {"LI", true, MpsBoundSide::value, 0.0, MpsBoundSide::keep, 0.0, 2},
    {"UI", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, 2},
    {"FR", false, MpsBoundSide::constant, -kMpsInf, MpsBoundSide::constant, kMpsInf, -1},
    {"SI", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, 4},
    {"SC", true, MpsBoundSide::keep, 0.0, MpsBoundSide::value, 0.0, 3},
};

inline const MpsBoundType* find_mps_bound_type(std::string_view word) {
  for (const MpsBoundType& type : kMpsBoundTypes)
    if (type.word == word) return &type;
  return nullptr;
}

}  // namespace velquora::cpp_impl

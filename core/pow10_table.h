#pragma once

// Powers of ten to 128 bits, for exact decimal digits of doubles:
// 10^s = (high * 2^64 + low + d) * 2^exponent with 0 <= d < 1 and the top bit
// of high set.

#include <cstdint>

namespace velquora::cpp_impl {

struct Pow10Entry {
  std::uint64_t high;
  std::uint64_t low;
  std::int32_t exponent;
};

inline constexpr int kPow10First = -310;
inline constexpr int kPow10Last = 342;

extern const Pow10Entry kPow10Table[kPow10Last - kPow10First + 1];

}  // namespace velquora::cpp_impl

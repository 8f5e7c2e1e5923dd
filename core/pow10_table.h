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

// m * 10^s as the 192-bit words high:middle:low times 2^exponent; it falls
// short of the exact product by less than m < 2^64 units of `low`.
struct Pow10Product {
  std::uint64_t high;
  std::uint64_t middle;
  std::uint64_t low;
  int exponent;
};

inline Pow10Product multiply_by_pow10(std::uint64_t m, int s) {
  using Wide = unsigned __int128;
  const Pow10Entry& power = kPow10Table[s - kPow10First];
  const Wide low = static_cast<Wide>(m) * power.low;
  const Wide high = static_cast<Wide>(m) * power.high;
  const Wide middle = (low >> 64) + static_cast<std::uint64_t>(high);
  return {static_cast<std::uint64_t>(high >> 64) + static_cast<std::uint64_t>(middle >> 64),
          static_cast<std::uint64_t>(middle), static_cast<std::uint64_t>(low), power.exponent};
}

}  // namespace velquora::cpp_impl

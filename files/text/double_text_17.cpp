#include "files/text/double_text_17.h"

#include <charconv>
#include <cstdint>
#include <cstring>

#include "core/number_text.h"

namespace velquora::cpp_impl {

namespace {

using Wide = unsigned __int128;

constexpr int kDigits = 17;
constexpr std::uint64_t kLowestDigits = 10000000000000000u;  // 10^16
constexpr std::uint64_t kDigitsEnd = 100000000000000000u;    // 10^17
// m * 10^s stays below 2^128 for a 53-bit m up to s = 22.
constexpr int kLargestScale = 22;

constexpr Wide power_of_ten(int s) { return s == 0 ? Wide{1} : 10 * power_of_ten(s - 1); }

constexpr Wide kScales[kLargestScale + 1] = {
    power_of_ten(0),  power_of_ten(1),  power_of_ten(2),  power_of_ten(3),  power_of_ten(4),  power_of_ten(5),
    power_of_ten(6),  power_of_ten(7),  power_of_ten(8),  power_of_ten(9),  power_of_ten(10), power_of_ten(11),
    power_of_ten(12), power_of_ten(13), power_of_ten(14), power_of_ten(15), power_of_ten(16), power_of_ten(17),
    power_of_ten(18), power_of_ten(19), power_of_ten(20), power_of_ten(21), power_of_ten(22)};

// round(m * 10^s / 2^shift), ties to even as printf rounds exact values:
// adding just under a half carries into the whole part when the rest is
// more than a half, and the whole part's last bit decides a tie.
std::uint64_t scaled(std::uint64_t m, int s, int shift) {
  const Wide product = static_cast<Wide>(m) * kScales[s];
  const Wide odd = (product >> shift) & 1;
  return static_cast<std::uint64_t>((product + ((Wide{1} << (shift - 1)) - 1) + odd) >> shift);
}

// The eight digits of x < 10^8 as ASCII, first digit in the lowest byte:
// both halves of four digits, then their pairs, then their digits, split in
// parallel lanes by multiplying with reciprocals.
std::uint64_t eight_digits(std::uint32_t x) {
  std::uint64_t lanes = x / 10000 | static_cast<std::uint64_t>(x % 10000) << 32;
  const std::uint64_t hundreds = (lanes * 10486 >> 20) & 0x0000007F0000007Fu;
  lanes = (lanes - hundreds * 100) << 16 | hundreds;
  const std::uint64_t tens = (lanes * 103 >> 10) & 0x000F000F000F000Fu;
  lanes = (lanes - tens * 10) << 8 | tens;
  return lanes + 0x3030303030303030u;
}

// A significand of 17 digits: the first, and the other sixteen as ASCII in
// the bytes of a 128-bit word, in text order from the lowest byte, kept in
// registers: stores of digits read back at other widths would stall.
struct DigitText {
  char first;
  Wide rest;
  int count;  // digits left once the trailing zeros go
};

DigitText seventeen_digits(std::uint64_t digits) {
  const std::uint64_t upper = digits / 100000000;
  const auto lower = static_cast<std::uint32_t>(digits - upper * 100000000);
  const auto first = static_cast<std::uint32_t>(upper / 100000000);
  const auto middle = static_cast<std::uint32_t>(upper - std::uint64_t{first} * 100000000);
  const std::uint64_t middle_text = eight_digits(middle);
  const std::uint64_t lower_text = eight_digits(lower);
  DigitText text{static_cast<char>('0' + first), middle_text | static_cast<Wide>(lower_text) << 64, 1};
  // A digit's byte differs from '0' unless it is a zero; the last one that
  // does is the highest such byte of the last word that has one.
  constexpr std::uint64_t kZeros = 0x3030303030303030u;
  if (const std::uint64_t lower_digits = lower_text ^ kZeros; lower_digits != 0)
    text.count = kDigits - __builtin_clzll(lower_digits) / 8;
  else if (const std::uint64_t middle_digits = middle_text ^ kZeros; middle_digits != 0)
    text.count = 9 - __builtin_clzll(middle_digits) / 8;
  return text;
}

void store(char* out, Wide bytes) { std::memcpy(out, &bytes, sizeof bytes); }

}  // namespace

char* put_double_17g(char* out, double value) {
  std::uint64_t bits;
  std::memcpy(&bits, &value, sizeof bits);
  const int biased = static_cast<int>(bits >> 52 & 0x7FF);
  const std::uint64_t fraction = bits & ((std::uint64_t{1} << 52) - 1);
  // Whole numbers below 2^53: their integer text.
  const double magnitude = value < 0 ? -value : value;
  if (biased < 1023 + 53) {
    const auto whole = static_cast<std::uint64_t>(magnitude);
    if (static_cast<double>(whole) == magnitude) {
      if ((bits >> 63) != 0) *out++ = '-';
      return std::to_chars(out, out + 20, whole).ptr;
    }
  }
  // Fixed notation covers decimal exponents -4..16; below 2^-14 (about
  // 6e-5) the layouts here are not worth their branches.
  if (biased < 1023 - 14 || biased >= 1023 + 53) return write_double_g(out, value, kDigits);

  const std::uint64_t m = fraction | std::uint64_t{1} << 52;
  const int shift = 1075 - biased;  // value = m / 2^shift, shift >= 1
  // The decimal exponent k is floor(e2 * log10 2) or one more, e2 the binary one.
  int k = ((biased - 1023) * 78913) >> 18;
  std::uint64_t digits = scaled(m, kDigits - 1 - k, shift);
  if (digits >= kDigitsEnd) {
    ++k;
    digits = scaled(m, kDigits - 1 - k, shift);
  }
  if (digits == kDigitsEnd) {  // rounded up to the next power of ten
    ++k;
    digits = kLowestDigits;
  }
  if (k < -4) return write_double_g(out, value, kDigits);

  // The sign without a branch: it is as random as the numbers.
  *out = '-';
  out += bits >> 63;
  const DigitText text = seventeen_digits(digits);
  if (k < 0) {
    const int zeros = -k - 1;
    std::memcpy(out, "0.000", 5);
    out[2 + zeros] = text.first;
    store(out + 3 + zeros, text.rest);
    return out + 2 + zeros + text.count;
  }
  // The integer part (zeros past the digits included), then the point and
  // the rest: the point goes into the word at byte `at`.
  const int whole = k + 1;
  out[0] = text.first;
  if (text.count <= whole) {
    store(out + 1, text.rest);
    return out + whole;
  }
  const int at = 8 * (whole - 1);
  const Wide below = (Wide{1} << at) - 1;
  store(out + 1, (text.rest & below) | Wide{'.'} << at | (text.rest & ~below) << 8);
  out[17] = static_cast<char>(text.rest >> 120);
  return out + text.count + 1;
}

}  // namespace velquora::cpp_impl

#include "core/number_text.h"

#include <locale.h>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <system_error>

#include "core/pow10_table.h"

namespace velquora::cpp_impl {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
                                   1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15, 1e16, 1e17};

char* copy_text(char* out, std::string_view text) {
  std::memcpy(out, text.data(), text.size());
  return out + text.size();
}

// Lays out significant digits (no trailing zeros) with decimal exponent
// `exponent` by the %g rules for `precision`.
char* render_general(char* out, const char* digits, int count, int exponent, int precision) {
  if (exponent < -4 || exponent >= precision) {
    *out++ = digits[0];
    if (count > 1) {
      *out++ = '.';
      out = copy_text(out, std::string_view(digits + 1, count - 1));
    }
    *out++ = 'e';
    *out++ = exponent < 0 ? '-' : '+';
    const int magnitude = exponent < 0 ? -exponent : exponent;
    if (magnitude < 10) *out++ = '0';
    return std::to_chars(out, out + 4, magnitude).ptr;
  }
  if (exponent < 0) {
    *out++ = '0';
    *out++ = '.';
    for (int i = -1; i > exponent; --i) *out++ = '0';
    return copy_text(out, std::string_view(digits, count));
  }
  const int whole = exponent + 1;
  if (count <= whole) {
    out = copy_text(out, std::string_view(digits, count));
    for (int i = count; i < whole; ++i) *out++ = '0';
    return out;
  }
  out = copy_text(out, std::string_view(digits, whole));
  *out++ = '.';
  return copy_text(out, std::string_view(digits + whole, count - whole));
}

constexpr std::uint64_t kIntegerPowersOfTen[] = {1u,
                                                 10u,
                                                 100u,
                                                 1000u,
                                                 10000u,
                                                 100000u,
                                                 1000000u,
                                                 10000000u,
                                                 100000000u,
                                                 1000000000u,
                                                 10000000000u,
                                                 100000000000u,
                                                 1000000000000u,
                                                 10000000000000u,
                                                 100000000000000u,
                                                 1000000000000000u,
                                                 10000000000000000u,
                                                 100000000000000000u};

// Whether the product's bits below bit `shift` (1..63) of its high word
// round the bits above them up; false where the shortfall of the product
// (under a unit of its low word) leaves that in doubt: within 2^-64 of a
// half, exact ties among them.
bool rounds_up(const Pow10Product& product, int shift, bool& round_up) {
  const std::uint64_t fraction = product.high & ((std::uint64_t{1} << shift) - 1);
  const std::uint64_t half = std::uint64_t{1} << (shift - 1);
  if (fraction > half || (fraction == half && (product.middle | product.low) != 0)) {
    round_up = true;
  } else if (fraction + 1 < half || (fraction + 1 == half && product.middle != ~std::uint64_t{0})) {
    round_up = false;
  } else {
    return false;
  }
  return true;
}

// floor(m * 2^e * 10^s) with m's top bit set, and whether the rest rounds
// it up; false where rounds_up is in doubt or the result is outside [2, 2^63).
bool scale_by_power_of_ten(std::uint64_t m, int e, int s, std::uint64_t& whole, bool& round_up) {
  const Pow10Product product = multiply_by_pow10(m, s);
  const int shift = -(e + product.exponent) - 128;  // the whole part is high >> shift
  if (shift < 1 || shift > 63) return false;
  whole = product.high >> shift;
  return rounds_up(product, shift, round_up);
}

// The `precision` significant digits of a positive finite magnitude,
// correctly rounded, and the decimal exponent of the first; false where only
// exact arithmetic can tell (see scale_by_power_of_ten).
bool exact_digits(double magnitude, int precision, std::uint64_t& digits, int& exponent) {
  std::uint64_t bits;
  std::memcpy(&bits, &magnitude, sizeof bits);
  const int biased = static_cast<int>(bits >> 52);
  std::uint64_t m = bits & ((std::uint64_t{1} << 52) - 1);
  int e = -1074;
  if (biased != 0) {
    m |= std::uint64_t{1} << 52;
    e = biased - 1075;
  }
  const int leading = __builtin_clzll(m);
  m <<= leading;
  e -= leading;
  // magnitude lies in [2^(e+63), 2^(e+64)): its decimal exponent is k or k + 1.
  int k = static_cast<int>(std::floor((e + 63) * 0.30102999566398120));
  for (int attempt = 0; attempt < 2; ++attempt, ++k) {
    const int s = precision - 1 - k;
    if (s < kPow10First || s > kPow10Last) return false;
    std::uint64_t whole = 0;
    bool round_up = false;
    if (!scale_by_power_of_ten(m, e, s, whole, round_up)) return false;
    if (whole >= kIntegerPowersOfTen[precision]) continue;
    if (whole < kIntegerPowersOfTen[precision - 1]) return false;
    whole += round_up ? 1 : 0;
    if (whole == kIntegerPowersOfTen[precision]) {
      whole = kIntegerPowersOfTen[precision - 1];
      ++k;
    }
    digits = whole;
    exponent = k;
    return true;
  }
  return false;
}

}  // namespace

char* write_double_g(char* out, double value, int precision) {
  if (precision < 1) precision = 1;
  if (precision > 17) precision = 17;

  if (std::isnan(value)) return copy_text(out, std::signbit(value) ? "-nan" : "nan");
  if (std::signbit(value)) *out++ = '-';
  const double magnitude = std::fabs(value);
  if (std::isinf(magnitude)) return copy_text(out, "inf");

  // Whole numbers with no more digits than the precision print as integers;
  // they are most of the numbers in model files.
  if (magnitude < kPowersOfTen[precision] && magnitude == std::floor(magnitude))
    return std::to_chars(out, out + 20, static_cast<std::uint64_t>(magnitude)).ptr;

  // Digits from 128-bit powers of ten; the general formatter, several times
  // slower, settles the rare values they leave in doubt.
  std::uint64_t digits = 0;
  int exponent = 0;
  if (exact_digits(magnitude, precision, digits, exponent)) {
    char text[20];
    char* end = std::to_chars(text, text + sizeof text, digits).ptr;
    while (end[-1] == '0') --end;
    return render_general(out, text, static_cast<int>(end - text), exponent, precision);
  }
  return std::to_chars(out, out + kDoubleTextCapacity, magnitude, std::chars_format::general, precision).ptr;
}

namespace {

// strtod with the C locale, for magnitudes outside the double range, where it
// gives +-inf or the nearest denormal / zero.
double parse_out_of_range(std::string_view field) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string text(field);
  return strtod_l(text.c_str(), nullptr, c_locale);
}

bool is_digit(char c) { return static_cast<unsigned char>(c - '0') < 10; }

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "digit words are little-endian loads");

// Whether all eight bytes of the little-endian word are decimal digits.
bool eight_digits(std::uint64_t word) {
  constexpr std::uint64_t kHighNibbles = 0xF0F0F0F0F0F0F0F0u;
  return ((word & kHighNibbles) | (((word + 0x0606060606060606u) & kHighNibbles) >> 4)) == 0x3333333333333333u;
}

// The value of eight digit bytes, pairs, then fours, then the eight combined
// in a few multiplications.
std::uint64_t eight_digits_value(std::uint64_t word) {
  constexpr std::uint64_t kMask = 0x000000FF000000FFu;
  word -= 0x3030303030303030u;
  word = word * 10 + (word >> 8);
  return ((word & kMask) * 0x000F424000000064u + ((word >> 16) & kMask) * 0x0000271000000001u) >> 32;
}

// digits * 10^q (digits != 0) as the nearest double, when it is a normal
// one and the 128-bit power tells the rounding; false otherwise.
bool scale_decimal(std::uint64_t digits, int q, double& magnitude) {
  if (q < kPow10First || q > kPow10Last) return false;
  const int leading = __builtin_clzll(digits);
  const Pow10Product product = multiply_by_pow10(digits << leading, q);
  // The product's top bit is bit 191 or 190: the 53 bits from it on are kept.
  const int top = static_cast<int>(product.high >> 63);
  const int shift = 10 + top;
  bool round_up = false;
  if (!rounds_up(product, shift, round_up)) return false;
  std::uint64_t mantissa = (product.high >> shift) + (round_up ? 1 : 0);
  int exponent = product.exponent - leading + 128 + shift;  // of the mantissa's last bit
  if (mantissa == std::uint64_t{1} << 53) {
    mantissa >>= 1;
    ++exponent;
  }
  const int biased = exponent + 52 + 1023;
  if (biased < 1 || biased > 2046) return false;
  const std::uint64_t bits = (static_cast<std::uint64_t>(biased) << 52) | (mantissa & ((std::uint64_t{1} << 52) - 1));
  std::memcpy(&magnitude, &bits, sizeof magnitude);
  return true;
}

// read_double_prefix, inline in parse_double, which reads most numbers.
[[gnu::always_inline]] inline std::from_chars_result read_prefix(const char* first, const char* last, double& value) {
  // Up to 2^53 times or over a power of ten up to 1e22, the one operation
  // is correctly rounded; other values of up to 19 digits (zeros after the
  // point before the first other digit not counted) take the 128-bit
  // powers. Either gives the nearest double, as from_chars does, which
  // settles what neither can.
  constexpr std::uint64_t kExactDigits = std::uint64_t{1} << 53;
  constexpr int kExactScale = 22;
  constexpr int kMostDigits = 19;
  constexpr int kExponentCap = 100000;  // beyond any table: from_chars decides
  static constexpr double kPowers[kExactScale + 1] = {1e0,  1e1,  1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                      1e8,  1e9,  1e10, 1e11, 1e12, 1e13, 1e14, 1e15,
                                                      1e16, 1e17, 1e18, 1e19, 1e20, 1e21, 1e22};
  const char* p = first;
  const bool negative = p != last && *p == '-';
  if (negative) ++p;
  std::uint64_t digits = 0;
  int count = 0;
  for (; p != last && is_digit(*p); ++p, ++count) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
  // Whole numbers that end the text are most of the numbers in model files.
  if (p == last && count != 0 && count <= kMostDigits && digits <= kExactDigits) {
    value = negative ? -static_cast<double>(digits) : static_cast<double>(digits);
    return {p, std::errc()};
  }
  bool any_digit = count != 0;
  int scale = 0;
  // Fixed-format files often drop the 0 before the point or the digits after
  // it (".018791", "-1."); a point alone is no number.
  if (p != last && *p == '.') {
    const char* const fraction = ++p;
    // Zeros before the first significant digit add none; long fractions
    // (written to 17 digits) go eight digits at a time.
    if (digits == 0)
      while (p != last && *p == '0') ++p;
    const char* const significant = p;
    while (last - p >= 8) {
      std::uint64_t word;
      std::memcpy(&word, p, sizeof word);
      if (!eight_digits(word)) break;
      digits = digits * 100000000u + eight_digits_value(word);
      p += 8;
    }
    for (; p != last && is_digit(*p); ++p) digits = digits * 10 + static_cast<std::uint64_t>(*p - '0');
    count += static_cast<int>(p - significant);
    scale = static_cast<int>(p - fraction);
    any_digit = any_digit || p != fraction;
  }
  if (!any_digit || count > kMostDigits) return std::from_chars(first, last, value);
  int exponent = 0;
  if (p != last && (*p == 'e' || *p == 'E')) {
    const char* e = p + 1;
    const bool below = e != last && *e == '-';
    if (e != last && (*e == '-' || *e == '+')) ++e;
    if (e == last || !is_digit(*e)) return std::from_chars(first, last, value);
    for (; e != last && is_digit(*e); ++e)
      if (exponent < kExponentCap) exponent = exponent * 10 + (*e - '0');
    if (below) exponent = -exponent;
    p = e;
  }
  const int q = exponent - scale;
  double magnitude = 0.0;
  if (digits <= kExactDigits && q >= -kExactScale && q <= kExactScale)
    magnitude = q < 0 ? static_cast<double>(digits) / kPowers[-q] : static_cast<double>(digits) * kPowers[q];
  else if (digits == 0 || !scale_decimal(digits, q, magnitude))
    return std::from_chars(first, last, value);
  value = negative ? -magnitude : magnitude;
  return {p, std::errc()};
}

}  // namespace

std::from_chars_result read_double_prefix(const char* first, const char* last, double& value) {
  return read_prefix(first, last, value);
}

bool parse_double(std::string_view field, double& value) {
  const char* first = field.data();
  const char* last = first + field.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && (*first == '-' || *first == '+')) return false;
  }
  double parsed = 0.0;
  const auto [end, error] = read_prefix(first, last, parsed);
  if (end != last || first == last) return false;
  if (error == std::errc::result_out_of_range) {
    value = parse_out_of_range(field);
    return true;
  }
  if (error != std::errc()) return false;
  value = parsed;
  return true;
}

bool parse_int(std::string_view field, int& value) {
  const char* first = field.data();
  const char* last = first + field.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return false;
  }
  int parsed = 0;
  const auto [end, error] = std::from_chars(first, last, parsed);
  if (error != std::errc() || end != last) return false;
  value = parsed;
  return true;
}

}  // namespace velquora::cpp_impl

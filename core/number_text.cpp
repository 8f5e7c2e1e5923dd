#include "core/number_text.h"

#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <locale.h>
#include <string>
#include <system_error>

namespace velquora::cpp_impl {

namespace {

constexpr double kPowersOfTen[] = {1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,  1e8,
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

// The shortest text that reads back as `magnitude` (positive, finite), laid
// out by %g; null when it needs more than `precision` digits.
char* write_from_shortest(char* out, double magnitude, int precision) {
  char scientific[kDoubleTextCapacity];
  const char* end =
      std::to_chars(scientific, scientific + sizeof scientific, magnitude,
                    std::chars_format::scientific)
          .ptr;
  char digits[20];
  int count = 0;
  const char* p = scientific;
  digits[count++] = *p++;
  if (*p == '.')
    for (++p; *p != 'e'; ++p) digits[count++] = *p;
  if (count > precision) return nullptr;
  ++p;  // 'e'
  const bool negative_exponent = *p == '-';
  ++p;
  int exponent = 0;
  std::from_chars(p, end, exponent);
  return render_general(out, digits, count, negative_exponent ? -exponent : exponent, precision);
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

  // Up to 15 digits, the shortest text that reads back is the correctly
  // rounded value whenever it is that short: a normal double's spacing is
  // finer than the 15-digit grid (denormals are coarser, so they are not).
  if (precision <= 15 && magnitude >= std::numeric_limits<double>::min()) {
    if (char* end = write_from_shortest(out, magnitude, precision)) return end;
  }
  return std::to_chars(out, out + kDoubleTextCapacity, magnitude, std::chars_format::general,
                       precision)
      .ptr;
}

namespace {

// strtod with the C locale, for magnitudes outside the double range, where it
// gives +-inf or the nearest denormal / zero.
double parse_out_of_range(std::string_view field) {
  static const locale_t c_locale = newlocale(LC_ALL_MASK, "C", static_cast<locale_t>(0));
  const std::string text(field);
  return strtod_l(text.c_str(), nullptr, c_locale);
}

}  // namespace

bool parse_double(std::string_view field, double& value) {
  const char* first = field.data();
  const char* last = first + field.size();
  if (first != last && *first == '+') {
    ++first;
    if (first != last && (*first == '-' || *first == '+')) return false;
  }
  double parsed = 0.0;
  const auto [end, error] = std::from_chars(first, last, parsed);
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

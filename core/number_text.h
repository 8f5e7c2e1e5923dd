#pragma once

// Locale-independent number text for files and for any text that is read
// back. Output is byte for byte what printf("%.<precision>g") gives in the C
// locale ("inf", "-inf", "nan", "-nan" included); nothing allocates.

#include <charconv>
#include <cstddef>
#include <string_view>

namespace velquora::cpp_impl {

// Room for any text written below (the longest is "-1.2345678901234567e-308").
inline constexpr std::size_t kDoubleTextCapacity = 32;

// Writes value as "%.<precision>g" (precision 1..17) at out, which must have
// kDoubleTextCapacity bytes; returns the end of the text (no NUL is written).
char* write_double_g(char* out, double value, int precision);
// "%.17g": MPS and solution files.
inline char* write_double_17g(char* out, double value) { return write_double_g(out, value, 17); }

// std::from_chars for a double (general format), with a quicker path for the
// plain decimals most model files hold.
std::from_chars_result read_double_prefix(const char* first, const char* last, double& value);

// Reads a whole field as a double; false when any byte is left over or the
// field is not a number. Accepted: what strtod accepts in the C locale for
// decimal numbers: an optional '+' or '-', digits with an optional '.', an
// optional exponent, and "inf", "infinity", "nan", "nan(chars)" in any case.
// Not accepted: blanks around the field, hexadecimal floats. Magnitudes
// beyond the double range give +-inf and tiny ones 0 or a denormal, as strtod.
bool parse_double(std::string_view field, double& value);

// Reads a whole field as a decimal int with an optional '+' or '-'; false when
// any byte is left over, the field is empty or the value does not fit.
bool parse_int(std::string_view field, int& value);

}  // namespace velquora::cpp_impl

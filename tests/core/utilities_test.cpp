/*
 * Checks the library's number text routines against the standard library. write_double_g must give
 * exactly what printf's %.*g gives, read_double_prefix must stop at the same character and yield
 * the same bits as std::from_chars, and parse_double and parse_int must accept only whole fields.
 * The inputs are hand-picked edge lists, seeded random bit patterns, rounded decimals, exact
 * binary ties and neighbours of powers of ten. Further tests cover trim against a character set, a
 * round trip through write_double_17g and parse_double, and sleep_milliseconds waiting its full
 * time through repeated SIGALRM interrupts.
 */
#include "core/utilities.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/time.h>

#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>
#include <random>
#include <string>
#include <vector>

namespace velquora::cpp_impl {
namespace {

// Reference output from snprintf with a run-time precision; 64 bytes is ample for %g at the
// precisions these tests pass (1 to 17), since %g switches to exponent form for large and tiny
// magnitudes.
std::string printf_g(double value, int precision) {
  char text[64];
  std::snprintf(text, sizeof text, "%.*g", precision, value);
  return text;
}

// write_double_g writes into the buffer and returns the end pointer, so the string is built from
// the written span and no terminator is needed.
std::string write_g(double value, int precision) {
  char text[kDoubleTextCapacity];
  return std::string(text, write_double_g(text, value, precision));
}

// memcpy reinterprets the 64-bit pattern without breaking aliasing rules; random patterns reach
// NaNs, infinities, denormals and every exponent.
double from_bits(std::uint64_t bits) {
  double value;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

const std::vector<double>& edge_values() {
  // Built once on first call. It holds signed zeros, values where %g switches between fixed and
  // exponent form, integers near 2^53 where not every integer is a double, the ends of the normal
  // and denormal ranges, infinities, NaNs of both signs, and values just around a rounding
  // boundary such as 0.95 or 999999.5.
  static const std::vector<double> values = {0.0,
                                             -0.0,
                                             1.0,
                                             -1.0,
                                             0.1,
                                             0.5,
                                             2.5,
                                             1.0 / 3.0,
                                             -2.0 / 3.0,
                                             123.456,
                                             100.0,
                                             1e6,
                                             1e-4,
                                             1e-5,
                                             0.000123,
                                             9.5e-5,
                                             1e14,
                                             1e15,
                                             1e16,
                                             1e17,
                                             1e21,
                                             1e22,
                                             1e23,
                                             1e100,
                                             1e300,
                                             1e-300,
                                             999999999999999.9,
                                             99999999999999.99,
                                             9999999999999999.0,
                                             123456789012345678.0,
                                             9007199254740993.0,
                                             4503599627370497.5,
                                             0.30000000000000004,
                                             1e30,
                                             -1e30,
                                             12345.678e10,
                                             std::numeric_limits<double>::max(),
                                             -std::numeric_limits<double>::max(),
                                             std::numeric_limits<double>::min(),
                                             std::numeric_limits<double>::denorm_min(),
                                             -std::numeric_limits<double>::denorm_min(),
                                             2.2250738585072009e-308,
                                             std::numeric_limits<double>::epsilon(),
                                             std::numeric_limits<double>::infinity(),
                                             -std::numeric_limits<double>::infinity(),
                                             std::numeric_limits<double>::quiet_NaN(),
                                             -std::numeric_limits<double>::quiet_NaN(),
                                             0.95,
                                             0.995,
                                             9.5,
                                             99.5,
                                             999999.5,
                                             1e-7,
                                             5e-324,
                                             1.7976931348623157e308};
  return values;
}

// Every edge value at every precision from 1 to 17; the message prints the value at 17 digits so a
// mismatch names the exact double.
TEST(NumberText, MatchesPrintfOnEdgeValuesForEveryPrecision) {
  for (double value : edge_values())
    for (int precision = 1; precision <= 17; ++precision)
      ASSERT_EQ(write_g(value, precision), printf_g(value, precision))
          << "precision " << precision << " bits of " << printf_g(value, 17);
}

TEST(NumberText, MatchesPrintfOnRandomValues) {
  // A fixed seed makes any mismatch reproducible.
  std::mt19937_64 random(20240611);
  std::uniform_real_distribution<double> plain(-1e6, 1e6);
  std::uniform_int_distribution<int> decimals(0, 6);
  for (int i = 0; i < 200000; ++i) {
    // Random bit patterns cover every exponent; rounded decimals and whole
    // numbers are what model files mostly hold.
    const double bits = from_bits(random());
    // scale is 10^k for k in 0..6, so rounded keeps at most k decimals: with k = 2, 1234.5678
    // becomes round(123456.78) / 100 = 1234.57.
    const double scale = std::pow(10.0, decimals(random));
    const double rounded = std::round(plain(random) * scale) / scale;
    // Shifting a random word right by 0 to 63 bits gives integers of every bit length; the cast to
    // int64 makes words with the top bit set negative, so both signs appear, and integers wider
    // than 53 bits lose low bits on conversion to double.
    const double whole = static_cast<double>(static_cast<std::int64_t>(random() >> (random() % 64)));
    for (double value : {bits, rounded, whole})
      for (int precision : {17, 15, 6}) {
        ASSERT_EQ(write_g(value, precision), printf_g(value, precision))
            << "precision " << precision << " value " << printf_g(value, 17);
      }
  }
}

// Values with short exact binary expansions end in exact ties at some
// precision, and values next to powers of ten change exponent on rounding.
TEST(NumberText, MatchesPrintfOnTiesAndDecadeEdgesAtEveryPrecision) {
  std::mt19937_64 random(7);
  std::uniform_int_distribution<int> power(-60, 60), shift(0, 40);
  for (int i = 0; i < 20000; ++i) {
    // An odd integer (the | 1 binds after the shift) scaled by 2^-k for k up to 40; its decimal
    // expansion ends, so at some precision it is cut exactly at a trailing 5, as 0.125 at
    // precision 2 lies halfway between 0.12 and 0.13.
    const double dyadic = std::ldexp(static_cast<double>(random() >> shift(random) | 1), -shift(random));
    // 10^p for p in -60..60 plus its neighbours toward zero and upward: rounding these to fewer
    // digits can carry into the next power of ten, which changes the exponent and may change the
    // choice between fixed and exponent form.
    const double decade = std::pow(10.0, power(random));
    for (double value :
         {dyadic, decade, std::nextafter(decade, 0.0), std::nextafter(decade, 1e300), from_bits(random())})
      for (int precision = 1; precision <= 17; ++precision)
        ASSERT_EQ(write_g(value, precision), printf_g(value, precision))
            << "precision " << precision << " value " << printf_g(value, 17);
  }
}

// The quick path must give what from_chars gives: the same double and the same
// end, also where a number is followed by other text.
TEST(NumberText, ReadsPrefixesAsFromCharsDoes) {
  std::mt19937_64 random(3);
  // Digits repeat four times so most random texts are numeric, while the sign, point, exponent
  // letters, plus, x and space end numbers early or make them invalid.
  const std::string alphabet = "0123456789012345678901234567890123456789.-eE+x ";
  std::uniform_int_distribution<std::size_t> length(1, 26), letter(0, alphabet.size() - 1);
  // Hand-picked prefixes: a lone sign or point, an exponent letter with no digits after it,
  // trailing text after a number, leading and trailing points, and digits beyond double precision.
  std::vector<std::string> texts = {"0",
                                    "-0",
                                    "-0.0",
                                    "1.",
                                    ".5",
                                    "1.5e3",
                                    "9007199254740993",
                                    "9007199254740992.5",
                                    "0.1",
                                    "123456789012345678901",
                                    "1e",
                                    "1.25E-3x",
                                    "00000.000001",
                                    "-",
                                    "3.14159265358979323846",
                                    "0.0000000000000000000001",
                                    "4.9406564584124654e-324",
                                    ".018791",
                                    "-.5",
                                    "-.",
                                    ".",
                                    ".e5",
                                    "5.e2"};
  for (int i = 0; i < 200000; ++i) {
    std::string text;
    for (std::size_t n = length(random); n > 0; --n) text += alphabet[letter(random)];
    texts.push_back(text);
  }
  for (const std::string& text : texts) {
    // The values are compared only when from_chars succeeds, so the starting -1.0 never enters a
    // comparison.
    double expected = -1.0, got = -1.0;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto have = read_double_prefix(text.data(), text.data() + text.size(), got);
    // The end pointer must agree on failure too, since from_chars then returns the start of the
    // text.
    ASSERT_EQ(have.ptr, want.ptr) << text;
    ASSERT_EQ(have.ec, want.ec) << text;
    if (want.ec == std::errc()) {
      // Byte comparison makes -0 differ from +0 and demands the identical bit pattern, not merely
      // equal values.
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
  }
}

// Long mantissas and exponents take the 128-bit powers, which must settle
// every value they accept exactly as from_chars does: ties between doubles
// written in up to 19 digits, the edges of the normal range, denormals,
// overflow, leading zeros, and every way of writing an exponent.
TEST(NumberText, ReadsLongMantissasAndExponentsAsFromCharsDoes) {
  const auto expect_as_from_chars = [](const std::string& text) {
    double expected = -1.0, got = -1.0;
    const auto want = std::from_chars(text.data(), text.data() + text.size(), expected);
    const auto have = read_double_prefix(text.data(), text.data() + text.size(), got);
    ASSERT_EQ(have.ptr, want.ptr) << text;
    ASSERT_EQ(have.ec, want.ec) << text;
    if (want.ec == std::errc()) {
      ASSERT_EQ(std::memcmp(&got, &expected, sizeof got), 0) << text;
    }
  };
  // Integers halfway between doubles just above 2^53 (9007199254740993 is 2^53 + 1), both sides of
  // 2^63, the smallest normal and denormal doubles with the halfway points below them, values
  // around the largest double, exponents far out of range in both directions, zero with huge
  // exponents, long zero padding, and exponent spellings including incomplete ones.
  const char* const hard[] = {"9007199254740993",
                              "9007199254740995",
                              "18014398509481986",
                              "18014398509481990",
                              "1801439850948199e1",
                              "1.8014398509481986e16",
                              "4503599627370496.5",
                              "4503599627370497.5",
                              "9223372036854775807",
                              "9223372036854775808",
                              "0.30000000000000004",
                              "0.1000000000000000055511151231257827",
                              "1e23",
                              "8.5e-13",
                              "2.2250738585072014e-308",
                              "2.2250738585072011e-308",
                              "2.2250738585072012e-308",
                              "4.9406564584124654e-324",
                              "2.4703282292062327e-324",
                              "2.4703282292062328e-324",
                              "1.7976931348623157e308",
                              "1.7976931348623158e308",
                              "1.7976931348623159e308",
                              "17976931348623157e292",
                              "1e308",
                              "1e309",
                              "1e-307",
                              "1e-323",
                              "1e-400",
                              "0e-400",
                              "-0e400",
                              "123456789012345678e-330",
                              "1234567890123456789e300",
                              "0000000000000000123456",
                              "00000000000000000001",
                              "0.00000000000000001234567890123456789",
                              "-0.12345678901234567",
                              "1e5",
                              "1E+05",
                              "1e-05",
                              "1e+0",
                              "-1.5E-0010",
                              "1e+",
                              "1e-x",
                              "1.e5",
                              ".5e-3",
                              "5e99999999999",
                              "5e-99999999999"};
  for (const char* text : hard) expect_as_from_chars(text);

  std::mt19937_64 random(11);
  char text[64];
  for (int i = 0; i < 100000; ++i) {
    // Every double written back in 15 to 19 digits.
    const double value = from_bits(random());
    // Infinities and NaNs print as words, not the digit forms this loop checks.
    if (!std::isfinite(value)) continue;
    // %.16g to %.18g write 16 to 18 significant digits and %.16e and %.18e write 17 and 19,
    // spanning round-trip length from just below to just above.
    for (const char* format : {"%.16g", "%.17g", "%.18g", "%.16e", "%.18e"}) {
      std::snprintf(text, sizeof text, format, value);
      expect_as_from_chars(text);
    }
    // Exact ties of doubles above 2^53, and their neighbours.
    const int spacing = static_cast<int>(random() % 10);
    // random() >> 11 keeps 53 bits; forcing bit 52 gives m in [2^52, 2^53), and 2m + 1 is an odd
    // number in [2^53, 2^54), where doubles are 2 apart, so it lies exactly halfway; m = 2^52
    // gives 9007199254740993. Shifting by up to 9 keeps a halfway point at wider spacing and stays
    // below 2^64.
    const std::uint64_t tie = ((random() >> 11 | std::uint64_t{1} << 52) * 2 + 1) << spacing;
    // to_string writes plain digits with no point or exponent.
    for (std::uint64_t whole : {tie - 1, tie, tie + 1}) expect_as_from_chars(std::to_string(whole));
    // 19 digits with any exponent the powers cover and some they do not.
    std::snprintf(text, sizeof text, "%llu.%llue%d", static_cast<unsigned long long>(random() % 1000000000),
                  static_cast<unsigned long long>(random() % 10000000000ull), static_cast<int>(random() % 720) - 360);
    expect_as_from_chars(text);
  }
}

TEST(NumberText, OutOfRangePrecisionIsClamped) {
  // Precision 0 writes as 1 does, and 40 writes as 17 does.
  EXPECT_EQ(write_g(0.1, 0), printf_g(0.1, 1));
  EXPECT_EQ(write_g(0.1, 40), printf_g(0.1, 17));
}

// The whole field must be a number: a leading plus, infinity spellings in any case, overflow to a
// signed infinity and underflow to zero succeed; surrounding blanks, trailing text, hex, a doubled
// sign and a partial word fail.
TEST(NumberText, ParsesWholeFieldsAsStrtodWould) {
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    const char* field;
    bool ok;
    double value;
  };
  const Case cases[] = {
      {"1.5", true, 1.5},
      {"+1.5", true, 1.5},
      {"-2", true, -2.0},
      {"1e30", true, 1e30},
      {"-1E+30", true, -1e30},
      {".5", true, 0.5},
      {"5.", true, 5.0},
      {"inf", true, inf},
      {"-Infinity", true, -inf},
      {"+INF", true, inf},
      {"1e400", true, inf},
      {"-1e400", true, -inf},
      {"1e-400", true, 0.0},
      {"4.9e-324", true, 4.9e-324},
      {"0.1000000000000000055511151231257827", true, 0.1},
      {"", false, 0},
      {"+", false, 0},
      {"-", false, 0},
      {"+-1", false, 0},
      {"++1", false, 0},
      {"1.5x", false, 0},
      {" 1", false, 0},
      {"1 ", false, 0},
      {"1e", false, 0},
      {"0x10", false, 0},
      {"e5", false, 0},
      {"infinit", false, 0},
  };
  for (const Case& c : cases) {
    // A sentinel: on failure the output must still hold it.
    double value = -12345.0;
    EXPECT_EQ(parse_double(c.field, value), c.ok) << c.field;
    if (c.ok)
      EXPECT_EQ(value, c.value) << c.field;
    else
      EXPECT_EQ(value, -12345.0) << c.field << " must leave the value alone";
  }
  double value = 0;
  // NaN never equals itself, so it is checked by isnan outside the table.
  ASSERT_TRUE(parse_double("-nan", value));
  EXPECT_TRUE(std::isnan(value));
  // A field inside a larger buffer: only its own bytes count.
  const char line[] = "12.25 rest";
  // The view covers "12.25" only; the space and text after it lie in the same buffer and must not
  // be read.
  ASSERT_TRUE(parse_double(std::string_view(line, 5), value));
  EXPECT_EQ(value, 12.25);
}

TEST(NumberText, ParsesWholeFieldsAsInt) {
  struct Case {
    const char* field;
    bool ok;
    int value;
  };
  // With a 32-bit int, both limits parse, one past the top fails instead of wrapping, and points
  // and exponents are refused.
  const Case cases[] = {
      {"42", true, 42},
      {"+42", true, 42},
      {"-42", true, -42},
      {"0", true, 0},
      {"2147483647", true, 2147483647},
      {"-2147483648", true, std::numeric_limits<int>::min()},
      {"2147483648", false, 0},
      {"", false, 0},
      {"+", false, 0},
      {"+-1", false, 0},
      {"1.0", false, 0},
      {" 1", false, 0},
      {"1e3", false, 0},
  };
  for (const Case& c : cases) {
    int value = -7;
    EXPECT_EQ(parse_int(c.field, value), c.ok) << c.field;
    // On failure the value must stay -7.
    EXPECT_EQ(value, c.ok ? c.value : -7) << c.field;
  }
}

// Every non-NaN double, infinities included, written with write_double_17g must read back through
// parse_double to the same bits.
TEST(NumberText, WrittenTextsReadBackExactly) {
  std::mt19937_64 random(7);
  for (int i = 0; i < 100000; ++i) {
    const double value = from_bits(random());
    if (std::isnan(value)) continue;
    char text[kDoubleTextCapacity];
    char* end = write_double_17g(text, value);
    double back = 0;
    ASSERT_TRUE(parse_double(std::string_view(text, end - text), back));
    ASSERT_EQ(std::memcmp(&back, &value, sizeof value), 0) << std::string(text, end);
  }
}

TEST(Trim, RemovesOnlySurroundingCharactersOfTheSet) {
  struct Case {
    const char* text;
    const char* set;
    const char* expected;
  };
  // An empty set trims nothing, x works as a set of its own, and kBlankCharacters must cover
  // vertical tab and form feed as well as space, tab, CR and LF.
  const Case cases[] = {
      {"  a b \t\r\n", kBlankCharacters, "a b"},
      {"\v\f x", kBlankCharacters, "x"},
      {" \t\r\n ", kBlankCharacters, ""},
      {"", kBlankCharacters, ""},
      {"plain", kBlankCharacters, "plain"},
      {"  kept  ", "", "  kept  "},
      {"xxaxbxx", "x", "axb"},
  };
  for (const Case& c : cases) {
    std::string text = c.text;
    trim(text, c.set);
    EXPECT_EQ(text, c.expected) << '"' << c.text << '"';
  }
}

// Does nothing, so the only effect of the signal is to interrupt a blocking call.
void ignore_signal(int) {}

TEST(SleepMilliseconds, SignalsDoNotShortenTheWait) {
  struct sigaction action {};
  // sa_flags stays zero, so SA_RESTART is off and the interrupted sleep returns early to its
  // caller.
  action.sa_handler = ignore_signal;
  struct sigaction previous {};
  // The previous action is kept so it can be put back once the test ends.
  ASSERT_EQ(sigaction(SIGALRM, &action, &previous), 0);
  itimerval timer{};
  timer.it_value.tv_usec = 20000;  // interrupts the sleep after 20 ms
  // The interval repeats the signal every 20 ms, so the 150 ms sleep is interrupted several times
  // and must resume with the time left each time.
  timer.it_interval.tv_usec = 20000;
  ASSERT_EQ(setitimer(ITIMER_REAL, &timer, nullptr), 0);

  const auto start = std::chrono::steady_clock::now();
  sleep_milliseconds(150);
  const auto elapsed = std::chrono::steady_clock::now() - start;

  // The timer is stopped and the old handler restored before the check, so later tests get no
  // periodic SIGALRM.
  timer = itimerval{};
  setitimer(ITIMER_REAL, &timer, nullptr);
  sigaction(SIGALRM, &previous, nullptr);
  EXPECT_GE(elapsed, std::chrono::milliseconds(150));

  // Zero and negative durations are called to show they return without waiting or failing.
  sleep_milliseconds(0);
  sleep_milliseconds(-3);
}

}  // namespace
}  // namespace velquora::cpp_impl

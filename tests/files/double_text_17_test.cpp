/*
 * Checks put_double_17g, and the Double17gMemo that remembers its texts, against snprintf with
 * "%.17g". The inputs are edge values with their neighbours, random bit patterns and magnitudes,
 * exact binary fractions, and values repeated through the memo. Every comparison goes through
 * fast_17g, which also checks that the writer stays inside kDouble17Room bytes.
 */
#include "files/text/double_text_17.h"

#include <gtest/gtest.h>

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

std::string printf_17g(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string fast_17g(double value) {
  // Eight guard bytes past the room, each preset to '#', catch any write beyond it. The returned
  // end bounds the text, so no terminating NUL is needed.
  char text[kDouble17Room + 8];
  std::memset(text, '#', sizeof text);
  char* end = put_double_17g(text, value);
  // Nothing written past the room the caller gives.
  for (std::size_t i = kDouble17Room; i < sizeof text; ++i) EXPECT_EQ(text[i], '#');
  return std::string(text, end);
}

// The failure message prints the value with std::hexfloat, which shows its exact bits, since the
// decimal texts are what is being compared.
void expect_same(double value) { ASSERT_EQ(fast_17g(value), printf_17g(value)) << std::hexfloat << value; }

TEST(Double17gTest, EdgeValuesMatchPrintf) {
  std::vector<double> values = {0.0,
                                -0.0,
                                1.0,
                                -1.0,
                                0.1,
                                0.5,
                                1e-4,
                                9.9999999999999995e-5,
                                1e-5,
                                123456.78901234567,
                                9007199254740991.0,
                                9007199254740992.0,
                                4503599627370495.5,
                                1e16,
                                1e17,
                                1e300,
                                std::numeric_limits<double>::denorm_min(),
                                std::numeric_limits<double>::min(),
                                std::numeric_limits<double>::max(),
                                std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(),
                                std::numeric_limits<double>::quiet_NaN(),
                                -std::numeric_limits<double>::quiet_NaN()};
  // Both sides of every decade and binade the layouts and the exponent
  // estimate turn on.
  for (int k = -7; k <= 18; ++k) {
    // %.17g switches to exponent form when the decimal exponent is below -4 or at least 17, so
    // decades from 1e-7 to 1e18 reach past both switch points. Each power of ten is tested with
    // its neighbours toward zero and away from it.
    const double decade = std::pow(10.0, k);
    values.insert(values.end(), {decade, std::nextafter(decade, 0.0), std::nextafter(decade, 1e300)});
  }
  for (int e = -16; e <= 54; ++e) {
    // Powers of two from 2^-16 to 2^54 include 2^53, above which consecutive doubles are more than
    // one apart.
    const double binade = std::ldexp(1.0, e);
    values.insert(values.end(), {binade, std::nextafter(binade, 0.0), std::nextafter(binade, 1e300)});
  }
  for (double value : values) {
    // Each value is also tested negated, so every case goes through both signs.
    expect_same(value);
    expect_same(-value);
  }
}

TEST(Double17gTest, RandomValuesMatchPrintf) {
  // A fixed seed makes every run draw the same values, so a failure repeats.
  std::mt19937_64 random(17);
  std::uniform_real_distribution<double> coefficient(-10.0, 10.0);
  std::uniform_real_distribution<double> decades(-7.0, 18.0);
  for (int i = 0; i < 200000; ++i) {
    // Raw 64-bit patterns reach subnormals, infinities and NaNs with any payload, which the two
    // distributions below never produce.
    std::uint64_t bits = random();
    double any;
    std::memcpy(&any, &bits, sizeof any);
    expect_same(any);
    expect_same(coefficient(random));
    // Powers of ten with random fractional exponents, positive for even i and negative for odd i.
    expect_same(std::pow(10.0, decades(random)) * (i % 2 == 0 ? 1 : -1));
  }
}

// Values with short binary fractions have exact decimal texts; many end in
// a 5 just past the 17th digit, where printf rounds the tie to even.
TEST(Double17gTest, ExactTiesRoundToEven) {
  std::mt19937_64 random(5);
  // random() >> 11 keeps 53 bits, which a double holds exactly, and ldexp by -j only changes the
  // exponent. Each value is therefore an exact binary fraction with at most j fraction bits.
  for (int j = 1; j <= 70; ++j)
    for (int i = 0; i < 2000; ++i) expect_same(std::ldexp(static_cast<double>(random() >> 11), -j));
}

// Repeats, values that take each other's places, +0 and -0 (the places'
// first key is +0), and texts too long to remember.
TEST(Double17gTest, MemoGivesTheTextsPrintfGives) {
  std::mt19937_64 random(9);
  std::vector<double> values = {0.0, -0.0, 0.225416, -1.2345678901234567e-308, 1e-300, 0.5};
  // With only 2000 possible numerators, the 3000 draws must repeat values.
  for (int i = 0; i < 3000; ++i) values.push_back(static_cast<double>(random() % 2000) / 7.0);
  Double17gMemo memo;
  // The later rounds meet every value again, so their texts come back from what the memo kept and
  // must still match printf.
  for (int round = 0; round < 3; ++round) {
    for (double value : values) {
      char text[kDouble17Room];
      ASSERT_EQ(std::string(text, memo.put(text, value)), printf_17g(value)) << std::hexfloat << value;
    }
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

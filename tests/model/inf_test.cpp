/*
 * Checks that Velquora_Inf is positive infinity: it is infinite, exceeds the largest finite
 * double, and negates to negative infinity.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "velquora/c/base.h"

TEST(Infinity, IsPositiveInfinity) {
  EXPECT_TRUE(std::isinf(Velquora_Inf()));
  EXPECT_GT(Velquora_Inf(), std::numeric_limits<double>::max());
  EXPECT_EQ(-Velquora_Inf(), -std::numeric_limits<double>::infinity());
}

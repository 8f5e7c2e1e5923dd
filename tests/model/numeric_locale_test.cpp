// The first model of a process puts the numeric locale back to "C" when the
// decimal point is not a period, so that numbers in files stay portable. A
// process sees this once, so this program holds the one test that makes the
// first model.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <string>

#include "tests/support/comma_locale.h"
#include "velquora/factories.h"

namespace {

TEST(NumericLocale, FirstModelRestoresThePeriod) {
  if (!velquora::test::make_comma_locale()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  if (std::setlocale(LC_NUMERIC, velquora::test::kCommaLocale) == nullptr) {
    GTEST_SKIP() << "the comma locale does not load";
  }
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  velquora::IModel* first = CreateModel();
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");

  // Once per process: a later model leaves a locale chosen since alone.
  std::setlocale(LC_NUMERIC, velquora::test::kCommaLocale);
  velquora::IModel* second = CreateModel();
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");

  std::setlocale(LC_NUMERIC, "C");
  second->Release();
  first->Release();
}

}  // namespace

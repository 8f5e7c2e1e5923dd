// The first model of a process puts the numeric locale back to "C" when the
// decimal point is not a period, so that numbers in files stay portable. A
// process sees this once, so this program holds the one test that makes the
// first model.

#include <gtest/gtest.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "velquora/factories.h"

namespace {

// Builds a locale with a decimal comma into a private folder; false when the
// system cannot.
bool make_comma_locale(const std::string& folder) {
  const std::string locale = folder + "/de_DE.UTF-8";
  const std::string exists = "test -f '" + locale + "/LC_NUMERIC'";
  if (std::system(exists.c_str()) == 0) return true;
  // localedef may warn and still build the locale, so its status is not the answer.
  std::system(("mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + locale + "' >/dev/null 2>&1").c_str());
  return std::system(exists.c_str()) == 0;
}

TEST(NumericLocale, FirstModelRestoresThePeriod) {
  const std::string folder = ::testing::TempDir() + "velquora_locales";
  if (!make_comma_locale(folder)) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  setenv("LOCPATH", folder.c_str(), 1);
  if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "the comma locale does not load";
  ASSERT_STREQ(std::localeconv()->decimal_point, ",");

  velquora::IModel* first = CreateModel();
  EXPECT_STREQ(std::localeconv()->decimal_point, ".");
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", 2.5);
  EXPECT_STREQ(text, "2.5");

  // Once per process: a later model leaves a locale chosen since alone.
  std::setlocale(LC_NUMERIC, "de_DE.UTF-8");
  velquora::IModel* second = CreateModel();
  EXPECT_STREQ(std::localeconv()->decimal_point, ",");

  std::setlocale(LC_NUMERIC, "C");
  second->Release();
  first->Release();
}

}  // namespace

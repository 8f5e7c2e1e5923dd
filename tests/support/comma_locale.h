#pragma once

// A numeric locale whose decimal point is a comma, for tests that numbers
// are written and read the same whatever locale the host program set. Few
// systems install one, so it is built with localedef into a folder of the
// test's own, which LOCPATH points the process at.

#include <gtest/gtest.h>

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace velquora::test {

inline constexpr const char* kCommaLocale = "de_DE.UTF-8";

// Makes the comma locale loadable in this process; false when this system
// cannot build it.
inline bool make_comma_locale() {
  // Built once per tree and kept in it, beside the library: building it
  // takes a while.
  const std::string folder = std::filesystem::path(VELQUORA_LIBRARY_FILE).parent_path().string() + "/test-locales";
  const std::string locale = folder + "/" + kCommaLocale;
  const std::string exists = "test -f '" + locale + "/LC_NUMERIC'";
  if (std::system(exists.c_str()) != 0) {
    // Test programs run in parallel: each builds its own copy and moves it
    // into place, so none sees a half-built one.
    const std::string own = locale + "." + std::to_string(::getpid());
    // localedef may warn and still build the locale, so its status is not the answer.
    std::system(("mkdir -p '" + folder + "' && localedef -i de_DE -f UTF-8 '" + own + "' >/dev/null 2>&1").c_str());
    if (std::rename(own.c_str(), locale.c_str()) != 0) std::system(("rm -rf '" + own + "'").c_str());
    if (std::system(exists.c_str()) != 0) return false;
  }
  setenv("LOCPATH", folder.c_str(), 1);
  return true;
}

// Switches LC_NUMERIC to the comma locale for its lifetime, when it can;
// the locale before it comes back at the end.
class CommaNumericLocale {
 public:
  CommaNumericLocale() {
    const char* current = std::setlocale(LC_NUMERIC, nullptr);
    saved_ = current != nullptr ? current : "C";
    active_ = make_comma_locale() && std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr &&
              std::localeconv()->decimal_point == std::string(",");
  }
  ~CommaNumericLocale() { std::setlocale(LC_NUMERIC, saved_.c_str()); }
  CommaNumericLocale(const CommaNumericLocale&) = delete;
  CommaNumericLocale& operator=(const CommaNumericLocale&) = delete;

  bool active() const { return active_; }

 private:
  std::string saved_;
  bool active_ = false;
};

}  // namespace velquora::test

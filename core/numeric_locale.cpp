/*
 * Switches LC_NUMERIC to "C" once per process, and only when the C library's decimal point is not
 * a period.
 */
#include "core/numeric_locale.h"

#include <clocale>
#include <mutex>

namespace velquora::cpp_impl {

void ensure_period_decimal_point() {
  static std::once_flag once;
  std::call_once(once, [] {
    const std::lconv* conventions = std::localeconv();
    if (conventions != nullptr && conventions->decimal_point != nullptr && conventions->decimal_point[0] != '.') {
      std::setlocale(LC_NUMERIC, "C");
    }
  });
}

}  // namespace velquora::cpp_impl

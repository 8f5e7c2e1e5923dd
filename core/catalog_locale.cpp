#include "core/catalog_locale.h"

#include <langinfo.h>
#include <clocale>
#include <cstring>
#include <string>

namespace velquora::cpp_impl {

bool set_ctype_locale_utf8_only(const char* name) {
  const char* current = std::setlocale(LC_CTYPE, nullptr);
  const std::string previous = current != nullptr ? current : "C";
  if (std::setlocale(LC_CTYPE, name) == nullptr) return false;
  // glibc maps some plain language names to 8-bit sets (e.g. KOI8-R); the
  // catalog's texts are UTF-8, so such a switch must not stay.
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return true;
  std::setlocale(LC_CTYPE, previous.c_str());
  return false;
}

}  // namespace velquora::cpp_impl

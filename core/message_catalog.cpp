#include "core/message_catalog.h"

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
  // library's texts are UTF-8, so such a switch must not stay.
  const char* codeset = nl_langinfo(CODESET);
  if (codeset != nullptr && std::strcmp(codeset, "UTF-8") == 0) return true;
  std::setlocale(LC_CTYPE, previous.c_str());
  return false;
}

MessageCatalog& MessageCatalog::instance() {
  static MessageCatalog catalog = [] {
    MessageCatalog initial{0, &kRussianCatalog};
    set_ctype_locale_utf8_only(locale_name(initial.language));
    return initial;
  }();
  return catalog;
}

const char* MessageCatalog::get_message(int index) { return (*instance().table)[index]; }

const char* MessageCatalog::locale_name(int32_t language) {
  switch (language) {
    case 1: return "English";
    case 2: return "CN";
    default: return "Russian";
  }
}

void MessageCatalog::apply_locale() { set_ctype_locale_utf8_only(locale_name(instance().language)); }

namespace {
// The catalog and its locale step are in place once the library is loaded.
[[maybe_unused]] const MessageCatalog& load_time_catalog = MessageCatalog::instance();
}  // namespace

}  // namespace velquora::cpp_impl

#include "core/message_catalog.h"

namespace velquora::cpp_impl {

MessageCatalog& MessageCatalog::instance() {
  static MessageCatalog catalog = [] {
    MessageCatalog initial{0, &table_of(0)};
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
// The catalog and its locale step are in place once the binary is loaded.
[[maybe_unused]] const MessageCatalog& load_time_catalog = MessageCatalog::instance();
}  // namespace

}  // namespace velquora::cpp_impl

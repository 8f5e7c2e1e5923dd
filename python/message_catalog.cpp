#include "python/message_catalog.h"

namespace velquorapy {
namespace {

void set_locale_of(int32_t language) {
  velquora::cpp_impl::set_ctype_locale_utf8_only(velquora::cpp_impl::MessageCatalog::locale_name(language));
}

}  // namespace

const CatalogTable& MessageCatalog::table_of(int32_t language) {
  switch (language) {
    case 1: return kEnglishCatalog;
    case 2: return kChineseCatalog;
    default: return velquora::cpp_impl::kRussianCatalog;
  }
}

MessageCatalog& MessageCatalog::instance() {
  static MessageCatalog catalog = [] {
    MessageCatalog initial{0, &table_of(0)};
    set_locale_of(initial.language);
    return initial;
  }();
  return catalog;
}

const char* MessageCatalog::get_message(int index) { return (*instance().table)[index]; }

void MessageCatalog::apply_locale() { set_locale_of(instance().language); }

namespace {

// Set up when the module is loaded, before any Python code can call it.
[[maybe_unused]] const MessageCatalog& load_time_catalog = MessageCatalog::instance();
}  // namespace

}  // namespace velquorapy

#pragma once

// The module's message catalog: the library's numbering in three languages.
// The Russian table is the library's own (compiled into the module); the
// module reads only entries 141 to 164, the texts of its argument errors.

#include <cstdint>

#include "core/message_catalog.h"

namespace velquorapy {

using velquora::cpp_impl::CatalogTable;
using velquora::cpp_impl::kCatalogSize;

extern CatalogTable kEnglishCatalog;
extern CatalogTable kChineseCatalog;

// One process-wide instance, set up once when the module is loaded:
// language 0 (Russian) and its table, then the locale step.
struct MessageCatalog {
  int32_t language;           // 0 Russian, 1 English, 2 Chinese
  const CatalogTable* table;  // texts of the current language

  static MessageCatalog& instance();

  // Text of an entry of the current table; index must be 0..518.
  static const char* get_message(int index);

  // Sets LC_CTYPE to "Russian", "English" or "CN" after the current
  // language, but never leaves the process on a character set other than
  // UTF-8 (the same guard as the library's).
  static void apply_locale();

  // The table of a language index; any index but 1 and 2 gives Russian.
  static const CatalogTable& table_of(int32_t language);
};

}  // namespace velquorapy

#pragma once

// The numbered message catalog. Each binary that prints catalog texts holds
// one process-wide instance, set up when the binary is loaded with language
// 0 and its table. The library carries only the Russian table; the Python
// module compiles this catalog with the library's Russian table and adds
// English and Chinese ones. Each defines table_of for itself: the library in
// core/library_catalog_table.cpp, the module in python/message_catalog.cpp.

#include <cstdint>

// The locale step is part of the catalog's interface.
#include "core/catalog_locale.h"

namespace velquora::cpp_impl {

inline constexpr int kCatalogSize = 519;

using CatalogTable = const char* const[kCatalogSize];

// The Russian texts, indexed 0..518 (data only, see catalog_texts.cpp).
extern CatalogTable kRussianCatalog;

struct MessageCatalog {
  int32_t language;           // 0 Russian, 1 English, 2 Chinese
  const CatalogTable* table;  // texts of the current language

  // The process-wide instance; safe to call from other static initialisers.
  static MessageCatalog& instance();

  // Text of an entry of the current table; index must be 0..518.
  static const char* get_message(int index);

  // Sets LC_CTYPE to the locale named after the current language, but never
  // leaves the process on a character set other than UTF-8.
  static void apply_locale();

  // Locale name for a language index: "English", "CN", otherwise "Russian".
  static const char* locale_name(int32_t language);

  // The table of a language index; any index without a table of its own
  // gives the Russian one.
  static const CatalogTable& table_of(int32_t language);
};

}  // namespace velquora::cpp_impl

#pragma once

#include <cstdint>

namespace velquora::cpp_impl {

inline constexpr int kCatalogSize = 519;

using CatalogTable = const char* const[kCatalogSize];

// The Russian texts, indexed 0..518 (data only, see catalog_texts.cpp).
extern CatalogTable kRussianCatalog;

// The numbered message catalog. One process-wide instance exists; it is set
// up on first use (and at library load) with language 0 and the Russian table.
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
};

// Sets LC_CTYPE to name; when that succeeds with a code set other than UTF-8
// the previous LC_CTYPE is put back. Returns whether the new locale stayed.
bool set_ctype_locale_utf8_only(const char* name);

}  // namespace velquora::cpp_impl

#pragma once

// A translated table of the module's catalog, built at compile time: the
// texts of the entries the module prints (its argument errors, 141 to 164)
// and, in every other slot, a placeholder of a word and the entry's number
// ("Message 7"), so that the numbering stays fixed and no slot is empty.

#include <cstddef>

#include "python/message_catalog.h"

namespace velquorapy {

inline constexpr int kFirstModuleEntry = 141;
inline constexpr int kModuleEntryCount = 24;
using ModuleEntries = const char* const[kModuleEntryCount];

// The placeholder texts of one language: the prefix (word and blank), up to
// three digits and the terminating NUL.
template <std::size_t PrefixSize>
struct PlaceholderTexts {
  char texts[kCatalogSize][PrefixSize + 3] = {};
};

template <std::size_t PrefixSize>
constexpr PlaceholderTexts<PrefixSize> make_placeholders(const char (&prefix)[PrefixSize]) {
  static_assert(kCatalogSize <= 1000, "numbers have at most three digits");
  PlaceholderTexts<PrefixSize> placeholders;
  for (int entry = 0; entry < kCatalogSize; ++entry) {
    char* text = placeholders.texts[entry];
    std::size_t length = 0;
    for (; length + 1 < PrefixSize; ++length) text[length] = prefix[length];
    char digits[3] = {};
    int count = 0;
    for (int rest = entry; count == 0 || rest != 0; rest /= 10) digits[count++] = static_cast<char>('0' + rest % 10);
    while (count > 0) text[length++] = digits[--count];
  }
  return placeholders;
}

struct TranslatedTable {
  const char* texts[kCatalogSize] = {};
};

// `placeholders` must be a constant of static storage: the table points into it.
template <std::size_t PrefixSize>
constexpr TranslatedTable make_translated_table(const PlaceholderTexts<PrefixSize>& placeholders,
                                                const ModuleEntries& entries) {
  TranslatedTable table;
  for (int entry = 0; entry < kCatalogSize; ++entry) table.texts[entry] = placeholders.texts[entry];
  for (int k = 0; k < kModuleEntryCount; ++k) table.texts[kFirstModuleEntry + k] = entries[k];
  return table;
}

}  // namespace velquorapy

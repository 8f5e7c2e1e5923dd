// The module's catalog: three full tables under the library's numbering.

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <string>
#include <utility>

#include "python/message_catalog.h"

namespace velquorapy {
namespace {

// The printf conversions of a text, in order ("%zu%s" for entry 141).
std::string conversions(const char* text) {
  std::string found;
  for (const char* p = std::strchr(text, '%'); p != nullptr; p = std::strchr(p + 1, '%')) {
    if (p[1] == '%') {
      ++p;
      continue;
    }
    const std::size_t length = std::strcspn(p + 1, "diouxXeEfFgGaAcsp") + 2;
    found.append(p, length);
    p += length - 1;
  }
  return found;
}

TEST(ModuleCatalog, StartsRussianWithTheLibrarysTexts) {
  EXPECT_EQ(MessageCatalog::instance().language, 0);
  EXPECT_STREQ(MessageCatalog::get_message(141), "Ошибка конвертации элемента с индексом %zu, значение \"%s\"");
  EXPECT_EQ(MessageCatalog::instance().table, &velquora::cpp_impl::kRussianCatalog);
}

TEST(ModuleCatalog, EveryEntryIsTextThatFormatsLikeTheRussianOne) {
  const CatalogTable& russian = MessageCatalog::table_of(0);
  for (int language : {1, 2}) {
    const CatalogTable& table = MessageCatalog::table_of(language);
    for (int i = 0; i < kCatalogSize; ++i) {
      ASSERT_NE(table[i], nullptr) << language << ":" << i;
      EXPECT_GT(std::strlen(table[i]), 0u) << language << ":" << i;
      // A placeholder takes no argument; a translation takes the same ones.
      const std::string own = conversions(table[i]);
      if (!own.empty() || (i >= 141 && i <= 164)) {
        EXPECT_EQ(own, conversions(russian[i])) << language << ":" << i;
      }
    }
  }
  EXPECT_EQ(conversions(russian[141]), "%zu%s");
}

TEST(ModuleCatalog, TranslatesTheArgumentErrors) {
  EXPECT_STREQ(MessageCatalog::table_of(1)[142], "The sizes of the lower and upper bound arrays do not match.");
  for (int i = 141; i <= 164; ++i) {
    EXPECT_STRNE(MessageCatalog::table_of(1)[i], MessageCatalog::table_of(0)[i]) << i;
    EXPECT_STRNE(MessageCatalog::table_of(2)[i], MessageCatalog::table_of(0)[i]) << i;
  }
  EXPECT_EQ(&MessageCatalog::table_of(7), &MessageCatalog::table_of(0));
}

// The entries the module never prints keep their numbered placeholder.
TEST(ModuleCatalog, OtherEntriesReadAsNumberedPlaceholders) {
  const std::pair<int, std::string> words[] = {{1, "Message "}, {2, "消息 "}};
  for (const auto& [language, word] : words) {
    const CatalogTable& table = MessageCatalog::table_of(language);
    for (int i = 0; i < kCatalogSize; ++i) {
      if (i >= 141 && i <= 164) continue;
      EXPECT_EQ(table[i], word + std::to_string(i)) << language << ":" << i;
    }
  }
}

TEST(ModuleCatalog, LocaleStepNeverLeavesANonUtf8CharacterSet) {
  const std::string before = std::setlocale(LC_CTYPE, nullptr);
  MessageCatalog::apply_locale();
  const std::string after = std::setlocale(LC_CTYPE, nullptr);
  // Either the named locale is a UTF-8 one or nothing changed.
  if (after != before) {
    EXPECT_NE(after.find("UTF-8"), std::string::npos) << after;
  }
}

}  // namespace
}  // namespace velquorapy

/*
 * These tests cover the process-wide MessageCatalog. It starts on language 0 with kRussianCatalog
 * as its table, every one of its kCatalogSize entries is non-empty, and the ids named in
 * catalog_ids.h each map to a distinct real entry. Selected entries must match exactly and work as
 * printf-style formats through format_string. The tests also check locale_name and the LC_CTYPE
 * helpers set_ctype_locale_utf8_only and apply_locale, which must leave a UTF-8 codeset; the
 * CtypeLocale fixture saves LC_CTYPE before each test and restores it afterwards.
 */
#include "core/message_catalog.h"

#include <gtest/gtest.h>

#include <langinfo.h>
#include <clocale>
#include <cstring>
#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <string>

#include "core/format.h"
#include "tests/support/file_text.h"

namespace velquora::cpp_impl {
namespace {

TEST(MessageCatalog, StartsRussian) {
  const MessageCatalog& catalog = MessageCatalog::instance();
  EXPECT_EQ(catalog.language, 0);
  EXPECT_EQ(catalog.table, &kRussianCatalog);
}

TEST(MessageCatalog, EveryEntryHoldsValidText) {
  // The static_assert fixes the table length at 519 at compile time, and the loop then checks each
  // index below kCatalogSize.
  static_assert(sizeof(kRussianCatalog) / sizeof(kRussianCatalog[0]) == 519);
  for (int i = 0; i < kCatalogSize; ++i) {
    const char* text = MessageCatalog::get_message(i);
    ASSERT_NE(text, nullptr) << i;
    EXPECT_GT(std::strlen(text), 0u) << i;
  }
}

// Read from the header, so that a name added there is checked without being
// listed again here.
TEST(MessageCatalog, EveryNamedIdHasATextOfItsOwn) {
  // VELQUORA_SOURCE_DIR comes from the build; the header is scanned as text, and every "constexpr
  // int kName = N;" yields a name and an id.
  const std::string text = velquora::test::read_text(VELQUORA_SOURCE_DIR "/core/catalog_ids.h");
  ASSERT_FALSE(text.empty());
  const std::regex definition(R"(constexpr\s+int\s+(k\w+)\s*=\s*(\d+)\s*;)");
  std::map<int, std::string> names;
  std::size_t definitions = 0;
  for (std::sregex_iterator it(text.begin(), text.end(), definition), end; it != end; ++it) {
    const std::string name = (*it)[1];
    const int id = std::stoi((*it)[2]);
    ++definitions;
    // This is an ASSERT, so an out-of-range id stops the test before get_message is called with
    // it.
    ASSERT_TRUE(id >= 0 && id < kCatalogSize) << name;
    const auto [other, fresh] = names.emplace(id, name);
    EXPECT_TRUE(fresh) << name << " and " << other->second << " name one entry";
    // A named id must not read back as the generic form "Сообщение <id>"; the emplace above fails
    // the test when two names share one id.
    EXPECT_NE(std::string(MessageCatalog::get_message(id)), "Сообщение " + std::to_string(id)) << name;
  }
  // Every constant of the header was read.
  std::size_t constants = 0;
  // Counts every "constexpr" in the text, so a constant written in a form the regex misses leaves
  // definitions short and fails the equality below.
  for (auto at = text.find("constexpr"); at != std::string::npos; at = text.find("constexpr", at + 1)) ++constants;
  EXPECT_EQ(definitions, constants);
  // Guards against a regex that quietly matches only a few definitions.
  EXPECT_GT(definitions, 50u);
}

TEST(MessageCatalog, TextsAreExact) {
  struct Case {
    int index;
    const char* text;
  };
  const Case cases[] = {
      {71, "ПРЕДУПРЕЖДЕНИЕ: "},
      {72, "ОШИБКА: "},
      {141, "Ошибка конвертации элемента с индексом %zu, значение \"%s\""},
      {168, "\nОшибка: Невалидный ключ X_API_KEY!\n"},
      {176, "Загрузка модели в Nimbarest   "},
      {367, "Локальное решение моделей не предусмотрено в данной версии."},
      {427,
       "Пресолвер: \"off\", \"on\", \"weak\" или \"strong\". Также применимо для удаленного "
       "расчета Nimbarest."},
      {518, "Найден численно неточный кандидат: нарушения превышают заданные допуски"},
  };
  for (const Case& c : cases) EXPECT_STREQ(MessageCatalog::get_message(c.index), c.text) << c.index;
}

TEST(MessageCatalog, EntriesAreFormats) {
  // The entries are used as formats: 110 takes an int, 115 two doubles printed with six decimals,
  // and 498 a size_t.
  EXPECT_EQ(format_string(MessageCatalog::get_message(71)), "ПРЕДУПРЕЖДЕНИЕ: ");
  EXPECT_EQ(format_string(MessageCatalog::get_message(110), 5), "Неверный индекс объекта [5]");
  EXPECT_EQ(format_string(MessageCatalog::get_message(115), 1.0, 2.5),
            "Недопустимые границы переменной: верхняя граница [1.000000] меньше нижней "
            "границы [2.500000]");
  EXPECT_EQ(format_string(MessageCatalog::get_message(498), size_t{12}), " и ещё 12 переименований");
}

TEST(MessageCatalog, LocaleNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "Russian"}, {1, "English"}, {2, "CN"}, {3, "Russian"}, {-1, "Russian"}};
  for (const auto& [language, name] : cases) EXPECT_STREQ(MessageCatalog::locale_name(language), name);
}

class CtypeLocale : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name is copied into a std::string because the pointer from setlocale may be overwritten
    // by the next setlocale call; the ASSERT stops any test where C.UTF-8 is unavailable.
    saved_ = std::setlocale(LC_CTYPE, nullptr);
    ASSERT_NE(std::setlocale(LC_CTYPE, "C.UTF-8"), nullptr);
  }
  void TearDown() override { std::setlocale(LC_CTYPE, saved_.c_str()); }

  static std::string current() { return std::setlocale(LC_CTYPE, nullptr); }
  static std::string codeset() { return nl_langinfo(CODESET); }

  std::string saved_;
};

TEST_F(CtypeLocale, NonUtf8CodeSetIsUndone) {
  // "C" always exists and is not UTF-8, like the 8-bit sets some names map to.
  EXPECT_FALSE(set_ctype_locale_utf8_only("C"));
  EXPECT_EQ(current(), "C.UTF-8");
  EXPECT_EQ(codeset(), "UTF-8");
}

TEST_F(CtypeLocale, MissingLocaleChangesNothing) {
  EXPECT_FALSE(set_ctype_locale_utf8_only("no_such_locale_xx"));
  EXPECT_EQ(current(), "C.UTF-8");
}

TEST_F(CtypeLocale, Utf8LocaleIsKept) {
  // The test starts from "C" so that a success visibly changes the codeset.
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_TRUE(set_ctype_locale_utf8_only("C.UTF-8"));
  EXPECT_EQ(codeset(), "UTF-8");
}

TEST_F(CtypeLocale, ApplyLocaleKeepsUtf8ForEveryLanguage) {
  MessageCatalog& catalog = MessageCatalog::instance();
  const int32_t saved_language = catalog.language;
  // Language 9 has no case in LocaleNames; the singleton's language is restored afterwards because
  // other tests share it.
  for (const int32_t language : {0, 1, 2, 9}) {
    catalog.language = language;
    MessageCatalog::apply_locale();
    EXPECT_EQ(codeset(), "UTF-8") << language;
  }
  catalog.language = saved_language;
}

}  // namespace
}  // namespace velquora::cpp_impl

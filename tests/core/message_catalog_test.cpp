#include "core/message_catalog.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstring>
#include <langinfo.h>
#include <string>

#include "core/format.h"

namespace velquora::cpp_impl {
namespace {

TEST(MessageCatalog, StartsRussian) {
  const MessageCatalog& catalog = MessageCatalog::instance();
  EXPECT_EQ(catalog.language, 0);
  EXPECT_EQ(catalog.table, &kRussianCatalog);
}

TEST(MessageCatalog, EveryEntryHoldsValidText) {
  static_assert(sizeof(kRussianCatalog) / sizeof(kRussianCatalog[0]) == 519);
  for (int i = 0; i < kCatalogSize; ++i) {
    const char* text = MessageCatalog::get_message(i);
    ASSERT_NE(text, nullptr) << i;
    EXPECT_GT(std::strlen(text), 0u) << i;
  }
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
  EXPECT_EQ(format_string(MessageCatalog::get_message(71)), "ПРЕДУПРЕЖДЕНИЕ: ");
  EXPECT_EQ(format_string(MessageCatalog::get_message(110), 5), "Неверный индекс объекта [5]");
  EXPECT_EQ(format_string(MessageCatalog::get_message(115), 1.0, 2.5),
            "Недопустимые границы переменной: верхняя граница [1.000000] меньше нижней "
            "границы [2.500000]");
  EXPECT_EQ(format_string(MessageCatalog::get_message(498), size_t{12}),
            " и ещё 12 переименований");
}

TEST(MessageCatalog, LocaleNames) {
  const std::pair<int, const char*> cases[] = {
      {0, "Russian"}, {1, "English"}, {2, "CN"}, {3, "Russian"}, {-1, "Russian"}};
  for (const auto& [language, name] : cases) EXPECT_STREQ(MessageCatalog::locale_name(language), name);
}

class CtypeLocale : public ::testing::Test {
 protected:
  void SetUp() override {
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
  ASSERT_NE(std::setlocale(LC_CTYPE, "C"), nullptr);
  EXPECT_TRUE(set_ctype_locale_utf8_only("C.UTF-8"));
  EXPECT_EQ(codeset(), "UTF-8");
}

TEST_F(CtypeLocale, ApplyLocaleKeepsUtf8ForEveryLanguage) {
  MessageCatalog& catalog = MessageCatalog::instance();
  const int32_t saved_language = catalog.language;
  for (const int32_t language : {0, 1, 2, 9}) {
    catalog.language = language;
    MessageCatalog::apply_locale();
    EXPECT_EQ(codeset(), "UTF-8") << language;
  }
  catalog.language = saved_language;
}

}  // namespace
}  // namespace velquora::cpp_impl

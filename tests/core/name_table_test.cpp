#include "core/name_table.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>

namespace velquora::cpp_impl {
namespace {

// Names kept alive for the table, as the names holder keeps its copies.
struct Fixture {
  std::deque<std::string> texts;
  NameTable table;

  void add(const std::string& text, std::int32_t value) {
    texts.push_back(text);
    table.add(texts.back(), value);
  }
};

TEST(NameTable, FindsExactlyTheTextsEntered) {
  Fixture f;
  // Short texts live in the slot, long ones are viewed: both kinds, and
  // texts that differ only in length, a NUL byte or their last byte.
  const std::string texts[] = {"",
                               std::string("\0", 1),
                               "a",
                               std::string("a\0", 2),
                               "R0000001",
                               "R0000002",
                               "R00000012",
                               std::string("R0000001\0", 9),
                               "abcdefg",
                               "abcdefgh",
                               "a fairly long name with blanks"};
  for (std::size_t i = 0; i < std::size(texts); ++i) f.add(texts[i], static_cast<std::int32_t>(i));
  for (std::size_t i = 0; i < std::size(texts); ++i)
    EXPECT_EQ(f.table.find(texts[i]), static_cast<std::int32_t>(i)) << i;

  for (const char* absent : {"b", "R0000003", "R000000", "abcdefgi", "a fairly long name with blankz"})
    EXPECT_EQ(f.table.find(absent), NameTable::kAbsent) << absent;
  EXPECT_EQ(f.table.find(std::string("a\0\0", 3)), NameTable::kAbsent);
}

TEST(NameTable, KeepsEveryEntryWhileGrowing) {
  // Far more names than the first table holds, short and long, with values
  // that tell them apart (negative values included).
  Fixture f;
  const int count = 100000;
  for (int i = 0; i < count; ++i) {
    const std::string name = (i % 2 == 0 ? "C" : "a_longer_name_") + std::to_string(i);
    f.add(name, i % 3 == 0 ? -2 - i : i);
  }
  for (int i = 0; i < count; ++i) {
    const std::string name = (i % 2 == 0 ? "C" : "a_longer_name_") + std::to_string(i);
    ASSERT_EQ(f.table.find(name), i % 3 == 0 ? -2 - i : i) << name;
  }
  EXPECT_EQ(f.table.find("C" + std::to_string(count)), NameTable::kAbsent);
}

}  // namespace
}  // namespace velquora::cpp_impl

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "model/numbered_name_cursor.h"

namespace velquora::cpp_impl {
namespace {

TEST(NumberedNameCursor, RecognisesOnlyCanonicalNumbersOfItsPrefix) {
  const NumberedNameCursor cursor("x");
  struct Case {
    const char* name;
    std::int32_t number;
  };
  const Case cases[] = {
      {"x#0", 0},           {"x#17", 17}, {"x#2147483647", 2147483647},
      {"x#2147483648", -1}, {"x#07", -1}, {"x#-1", -1},
      {"x#+1", -1},         {"x#", -1},   {"x#1a", -1},
      {"y#1", -1},          {"x1", -1},   {"xx#1", -1},
  };
  for (const Case& c : cases) EXPECT_EQ(cursor.number_of(c.name), c.number) << c.name;
}

TEST(NumberedNameCursor, CountsNamesNearAndFarAndSkipsThem) {
  NumberedNameCursor cursor("x");
  cursor.activate();
  const auto nothing_else = [](std::int32_t) { return false; };
  // Far numbers live outside the flat vector until it grows over them.
  for (const std::int32_t n : {3, 4, 1 << 30, 70000}) cursor.name_taken(n);
  EXPECT_TRUE(cursor.taken(1 << 30));
  EXPECT_TRUE(cursor.taken(70000));
  EXPECT_FALSE(cursor.taken(69999));
  EXPECT_EQ(cursor.first_free(3, nothing_else), 5);
  cursor.name_freed(1 << 30);
  EXPECT_FALSE(cursor.taken(1 << 30));
  // Enough names to grow the flat vector over the far number 70000.
  for (std::int32_t n = 100; n < 80100; ++n) {
    if (n != 70000) cursor.name_taken(n);
  }
  EXPECT_TRUE(cursor.taken(70000));
  cursor.name_freed(70000);
  EXPECT_FALSE(cursor.taken(70000));
  EXPECT_TRUE(cursor.taken(80099));

  // Two live names with one number: the number is free only after both go.
  cursor.name_taken(5);
  cursor.name_taken(5);
  cursor.name_freed(5);
  EXPECT_EQ(cursor.first_free(3, nothing_else), 6);
  cursor.name_freed(5);
  EXPECT_EQ(cursor.first_free(3, nothing_else), 5);
  // Freeing a number nobody has changes nothing.
  cursor.name_freed(9);
  EXPECT_FALSE(cursor.taken(9));

  // A number claimed elsewhere is passed over but stays a candidate.
  EXPECT_EQ(cursor.first_free(3, [](std::int32_t n) { return n == 5; }), 6);
  EXPECT_EQ(cursor.first_free(3, nothing_else), 5);
  EXPECT_EQ(cursor.candidate(12), "x#12");
}

}  // namespace
}  // namespace velquora::cpp_impl

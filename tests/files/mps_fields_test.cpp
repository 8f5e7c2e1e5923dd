#include "files/mps_fields.h"

#include <gtest/gtest.h>

#include <string>

namespace velquora::cpp_impl {
namespace {

TEST(MpsFields, PeekFindsAFieldOfTheFirstLineOnly) {
  struct Case {
    std::string text;
    std::size_t index;
    std::string field;  // empty: none
  };
  const Case cases[] = {
      {"    x1   r1   1.5\n    x2 r9 2\n", 0, "x1"},
      {"    x1   r1   1.5\n    x2 r9 2\n", 2, "1.5"},
      {"    x1   r1   1.5\n    x2 r9 2\n", 3, ""},  // never the next line's
      {"x1\tr1\r\n", 1, "r1"},
      {"\n x2 r9\n", 0, ""},
      {"  x1  r", 1, "r"},  // a line cut short by the end of the text
      {"", 0, ""},
      {std::string("a\0b c\n", 6), 0, std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(peek_mps_field(c.text, c.index), c.field) << c.text << " " << c.index;
}

}  // namespace
}  // namespace velquora::cpp_impl

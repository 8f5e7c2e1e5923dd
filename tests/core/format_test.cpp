#include "core/format.h"

#include <gtest/gtest.h>

#include <string>

namespace velquora::cpp_impl {
namespace {

bool is_continuation(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

std::string repeat(const std::string& piece, size_t times) {
  std::string text;
  for (size_t i = 0; i < times; ++i) text += piece;
  return text;
}

TEST(FormatString, CutsAtByteLimitWithoutSplittingCharacters) {
  struct Case {
    const char* name;
    std::string text;
    size_t expected_size;
  };
  const Case cases[] = {
      {"ascii fits exactly", std::string(4095, 'a'), 4095},
      {"ascii one over", std::string(4096, 'a'), 4095},
      {"ascii far over", std::string(5000, 'a'), 4095},
      // 2-byte letters from offset 0 end on byte 4094: the half letter is dropped.
      {"cyrillic", repeat("я", 3000), 4094},
      // Shifted by one byte, the letters end exactly on 4095.
      {"cyrillic shifted", "a" + repeat("я", 3000), 4095},
      {"three-byte", repeat("€", 2000), 4095},
      {"three-byte shifted", "a" + repeat("€", 2000), 4093},
      {"four-byte", repeat("\xF0\x9F\x98\x80", 1100), 4092},
      {"four-byte shifted", "abc" + repeat("\xF0\x9F\x98\x80", 1100), 4095},
      {"whole two-byte letter at the end", std::string(4093, 'a') + "я", 4095},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string out = format_string("%s", c.text.c_str());
    ASSERT_EQ(out.size(), c.expected_size);
    EXPECT_EQ(out, c.text.substr(0, out.size()));
    if (out.size() < c.text.size()) {
      EXPECT_FALSE(is_continuation(c.text[out.size()]));
    }
  }
}

// A cut line keeps its line end, so the next message is not glued to it.
TEST(FormatString, CutLineKeepsItsLineEnd) {
  struct Case {
    const char* name;
    std::string line;  // without its line end
    size_t kept;       // bytes of `line` before the line end
  };
  const Case cases[] = {
      {"fits exactly", std::string(4094, 'a'), 4094},      {"one over", std::string(4095, 'a'), 4094},
      {"far over", std::string(200000, 'a'), 4094},        {"cyrillic", repeat("я", 3000), 4094},
      {"cyrillic shifted", "a" + repeat("я", 3000), 4093},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(format_string("%s\n", c.line.c_str()), c.line.substr(0, c.kept) + "\n");
    EXPECT_EQ(format_string("%s", (c.line + "\n").c_str()), c.line.substr(0, c.kept) + "\n");
  }
}

TEST(FormatString, ArgumentsAreNotFormats) {
  EXPECT_EQ(format_string("%s", "100% done %s %n"), "100% done %s %n");
  EXPECT_EQ(format_string("[%i] %s %.2f %zu", -3, "x", 1.5, size_t{7}), "[-3] x 1.50 7");
}

TEST(FormatString, NullFormatGivesEmptyText) { EXPECT_EQ(format_string(nullptr), ""); }

}  // namespace
}  // namespace velquora::cpp_impl

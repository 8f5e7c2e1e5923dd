#include "files/mps/mps_fields.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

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

// Byte by byte, as the format reads: the splitter must agree on every line.
std::vector<std::string> reference_fields(const std::string& line, std::size_t& count) {
  std::vector<std::string> fields;
  count = 0;
  std::size_t p = 0;
  for (;;) {
    while (p < line.size() && is_mps_blank(line[p])) ++p;
    if (p == line.size() || (line[p] == '$' && count >= 3)) return fields;
    const std::size_t start = p;
    while (p < line.size() && !is_mps_blank(line[p])) ++p;
    if (count++ < MpsFields::kKept) fields.push_back(line.substr(start, p - start));
  }
}

TEST(MpsFields, SplitAgreesWithAByteByByteReadingOnRandomLines) {
  // Every blank, NUL, '$' and letters; lengths across several 16-byte
  // pieces, and long fields that run on from one piece into the next.
  const std::string alphabets[] = {std::string(" \t\n\v\f\r x$\0\x80y", 12), "xxxxxxxxxxxxxxxxxxx $"};
  std::mt19937 random(11);
  for (int n = 0; n < 20000; ++n) {
    const std::string& alphabet = alphabets[n % 2];
    std::string line(random() % 200, ' ');
    for (char& c : line) c = alphabet[random() % alphabet.size()];
    MpsFields fields;
    split_mps_fields(line, fields);
    std::size_t count = 0;
    const std::vector<std::string> expected = reference_fields(line, count);
    ASSERT_EQ(fields.count, count) << line;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(fields[i], expected[i]) << line;
    ASSERT_EQ(fields.starts_with_blank, !line.empty() && is_mps_blank(line[0]));
    // The byte-at-a-time twin gives the very same views.
    MpsFields plain;
    split_mps_fields_plain(line, plain);
    ASSERT_EQ(plain.count, fields.count) << line;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(plain[i].data(), fields[i].data()) << line;
    for (std::size_t i = 0; i < expected.size(); ++i) ASSERT_EQ(plain[i].size(), fields[i].size()) << line;
    ASSERT_EQ(plain.starts_with_blank, fields.starts_with_blank);
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

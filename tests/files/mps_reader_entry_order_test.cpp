// COLUMNS entries are matched with their rows some lines after they are read;
// these files check that the messages, the failures and the terms still come
// exactly as if each entry were handled on its own line.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "files/mps/mps_reader.h"
#include "tests/files/mps_read_capture.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

using namespace mps_test;

std::string unknown_row(const std::string& column, const std::string& row) {
  return "Столбец \"" + column + "\" ссылается на несуществующую строку \"" + row + "\" в секции COLUMNS MPS файла\n";
}

std::string repeated(const std::string& column, const std::string& row) {
  return "Столбец \"" + column + "\" уже присутствует в строке \"" + row + "\" в секции COLUMNS MPS файла\n";
}

std::string bad_number(const std::string& field) {
  return "Неверное число \"" + field + "\" в разделе COLUMNS MPS файла\n";
}

// The texts of the messages, in order; each must end with its catalog text.
std::vector<std::string> texts_ending(const ReadResult& result, const std::vector<std::string>& expected) {
  std::vector<std::string> texts;
  for (std::size_t i = 0; i < result.messages.size(); ++i) {
    const std::string& text = result.messages[i].text;
    if (i < expected.size() && text.size() >= expected[i].size() &&
        text.compare(text.size() - expected[i].size(), std::string::npos, expected[i]) == 0)
      texts.push_back(expected[i]);
    else
      texts.push_back(text);
  }
  return texts;
}

// Rows r0..r49; a long name (beyond what an entry keeps inline) for r7 and
// r8, one between 9 and 36 bytes for r9.
std::string row_name(int i) {
  if (i == 7 || i == 8) return "a_row_name_longer_than_thirty_six_bytes_" + std::to_string(i);
  if (i == 9) return "medium_row_name_9";
  return "r" + std::to_string(i);
}

// Rows beyond the first 50 only make the row index large enough for entries
// to wait for their rows (as they do in large files).
constexpr int kRowCounts[] = {50, 60000};

std::string rows_section(int count) {
  std::string text = "ROWS\n N obj\n";
  for (int i = 0; i < count; ++i) text += " L " + row_name(i) + "\n";
  return text + "COLUMNS\n";
}

TEST(MpsReaderEntryOrder, WarningsComeInFileOrderNamingTheirOwnColumn) {
  for (const int row_count : kRowCounts) {
    // Far more entries than wait at once, with unknown rows spread over many
    // columns (and next to long names, which are matched at once).
    std::string text = rows_section(row_count);
    std::vector<std::string> expected;
    for (int c = 0; c < 40; ++c) {
      const std::string column = "x" + std::to_string(c);
      for (int k = 0; k < 3; ++k) {
        const int row = (c * 7 + k * 13) % 50;
        text += " " + column + " " + row_name(row) + " " + std::to_string(c + 1);
        if (k == 1) {
          const std::string missing = "gone" + std::to_string(c);
          text += " " + missing + " 1";
          expected.push_back(unknown_row(column, missing));
        }
        text += "\n";
      }
    }
    const ReadResult result = read_text(text + "ENDATA\n");
    ASSERT_TRUE(result.model);
    EXPECT_EQ(texts_ending(result, expected), expected);
    for (const Message& message : result.messages) EXPECT_EQ(message.type, 4);

    // Every entry reached its row, in column order.
    const record::Model& model = *result.model;
    for (int r = 0; r < 50; ++r) {
      std::vector<record::LinearTerm> wanted;
      for (int c = 0; c < 40; ++c)
        for (int k = 0; k < 3; ++k)
          if ((c * 7 + k * 13) % 50 == r) wanted.push_back(record::LinearTerm{c, c + 1.0});
      const std::vector<record::LinearTerm>& got = model.constraints[r].expression.linear;
      ASSERT_EQ(got.size(), wanted.size()) << row_name(r);
      for (std::size_t i = 0; i < got.size(); ++i) {
        EXPECT_EQ(got[i].index, wanted[i].index) << row_name(r);
        EXPECT_EQ(got[i].coefficient, wanted[i].coefficient) << row_name(r);
      }
    }
  }
}

TEST(MpsReaderEntryOrder, AFailureStopsAtTheFirstFaultyEntry) {
  // Each body follows the rows; the messages are exactly those before and
  // at the first fault, whatever faults follow it closely.
  struct Case {
    std::string body;
    std::vector<std::string> messages;
  };
  const std::string fill = " a r1 1 r2 2\n a r3 3 r4 4\n a r5 5 r6 6\n";
  const Case cases[] = {
      // A repeated entry, then a bad number and an unknown row close behind.
      {fill + " b r1 1 r1 2\n b r2 1x\n b nosuch 1\n", {repeated("b", "r1")}},
      // Unknown rows before a bad number come first.
      {fill + " b nosuch 1 r2 2\n b r3 1 r4 1.5D+02\n", {unknown_row("b", "nosuch"), bad_number("1.5D+02")}},
      // Before a line of the wrong shape, a repeated column, or a repeated
      // objective entry.
      {fill + " b gone 1\n b r2 1 r3\n", {unknown_row("b", "gone"), "Ошибка в секции COLUMNS MPS файла\n"}},
      {fill + " b gone 1\n a r9 1\n", {unknown_row("b", "gone"), "Повторение описания переменной [a]\n"}},
      {fill + " b obj 1 gone 2\n b obj 3\n", {unknown_row("b", "gone"), repeated("b", "obj")}},
      // The repeat of a long name is found in its own place too.
      {fill + " b " + row_name(7) + " 1 nosuch 1\n b " + row_name(7) + " 2\n b r1 x\n",
       {unknown_row("b", "nosuch"), repeated("b", row_name(7))}},
      // An unknown row before the end of the file still gets its warning.
      {fill + " b nosuch 1\n", {unknown_row("b", "nosuch")}},
  };
  for (const int row_count : kRowCounts) {
    const std::string rows = rows_section(row_count);
    for (const Case& c : cases) {
      const ReadResult result = read_text(rows + c.body);
      EXPECT_FALSE(result.model) << c.body;
      EXPECT_EQ(texts_ending(result, c.messages), c.messages) << row_count << c.body;
    }
  }
}

TEST(MpsReaderEntryOrder, NamesKeepTheirTextsAcrossNameBatches) {
  // Enough columns for their names to enter the names holder in more than
  // one batch; the column before each boundary has an entry of an unknown
  // row, whose warning comes after the next column's name has gone in.
  constexpr int kColumns = 140000;
  const std::vector<int> flagged = {0, 65535, 65536, 131071, kColumns - 1};
  std::string text = rows_section(kRowCounts[1]);
  std::vector<std::string> expected;
  for (int c = 0; c < kColumns; ++c) {
    const std::string column = "column_" + std::to_string(c);
    text += " " + column + " " + row_name(10 + c % 40) + " 1";
    if (std::find(flagged.begin(), flagged.end(), c) != flagged.end()) {
      text += " gone 2";
      expected.push_back(unknown_row(column, "gone"));
    }
    text += "\n";
  }
  const ReadResult result = read_text(text + "ENDATA\n");
  ASSERT_TRUE(result.model);
  EXPECT_EQ(texts_ending(result, expected), expected);
  const record::Model& model = *result.model;
  ASSERT_EQ(model.variables.size(), static_cast<std::size_t>(kColumns));
  VelquoraNamesHolder* holder = get_names_holder();
  for (const int c : flagged) {
    EXPECT_STREQ(holder->get_name(model.variables[c].name_id), ("column_" + std::to_string(c)).c_str());
  }
  for (const int r : {0, 49, 59999})
    EXPECT_STREQ(holder->get_name(model.constraints[r].expression.name_id), row_name(r).c_str());
}

}  // namespace
}  // namespace velquora::cpp_impl

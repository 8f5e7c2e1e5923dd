/*
 * Checks two functions. assign_legal_name stores a legal form of a candidate name and keeps the
 * candidate in given_name only when it changed. is_reserved_word is checked against every listed
 * LP word, MPS keyword and sense word. One LegalNameSet shared across calls records the names
 * already taken, so a repeated name gets a #k suffix.
 */
#include "files/names/name_legalization.h"

#include <gtest/gtest.h>

#include "files/mps/mps_keywords.h"
#include "files/mps/mps_sense_words.h"
#include "files/names/reserved_words.h"

#include <string>
#include <utility>
#include <vector>

namespace velquora::cpp_impl {
namespace {

TEST(AssignLegalName, ChangesOnlyWhatAReaderWouldMisread) {
  struct Case {
    std::string candidate;
    std::string name;
    std::string given;
  };
  // Blanks, punctuation and control bytes become underscores, and -5 has its minus replaced by
  // one. Names starting with a digit or dot, and words such as nanny, inf, End, ROWS or 'MARKER',
  // get a leading underscore. Lower-case rows and e5 stay as they are, and an empty candidate
  // becomes name.
  const Case cases[] = {
      {"x", "x", ""},
      {"e5", "e5", ""},
      {"rows", "rows", ""},  // MPS keywords count only in upper case
      {"пар", "пар", ""},
      {"x y", "x_y", "x y"},
      {"a:b+c[1];", "a_b_c_1__", "a:b+c[1];"},
      {"tab\tline\nend", "tab_line_end", "tab\tline\nend"},
      {"ctl\x01", "ctl_", "ctl\x01"},
      {"2x", "_2x", "2x"},
      {".5a", "_.5a", ".5a"},
      {"nanny", "_nanny", "nanny"},
      {"Infinite", "_Infinite", "Infinite"},
      {"End", "_End", "End"},
      {"inf", "_inf", "inf"},
      {"S.T.", "_S.T.", "S.T."},
      {"ROWS", "_ROWS", "ROWS"},
      {"MAX", "_MAX", "MAX"},
      {"RHS", "_RHS", "RHS"},
      {"'MARKER'", "_'MARKER'", "'MARKER'"},
      {"-5", "_5", "-5"},
      {"", "name", ""},
  };
  for (const Case& c : cases) {
    // A fresh set per case, so no case's name gets numbered against another's.
    LegalNameSet names;
    LegalName entry;
    assign_legal_name(entry, c.candidate, names);
    EXPECT_EQ(entry.name, c.name) << c.candidate;
    EXPECT_EQ(entry.given_name, c.given) << c.candidate;
  }
}

// Names are cleared by their first and last bytes: every listed word, LP
// ones in any case, is still found, and a byte more clears it.
TEST(IsReservedWord, FindsEveryListedWord) {
  const auto check = [](std::string word) {
    EXPECT_TRUE(is_reserved_word(word)) << word;
    EXPECT_FALSE(is_reserved_word(word + "1")) << word;
    EXPECT_FALSE(is_reserved_word("x" + word)) << word;
  };
  for (std::string_view word : kLpReservedWordList) {
    std::string upper(word);
    // Uppercases ASCII letters only, so each LP word is checked as listed and in upper case.
    for (char& c : upper) c = c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
    check(std::string(word));
    check(upper);
  }
  for (const MpsKeyword& keyword : kMpsKeywords)
    if (!keyword.word.empty()) check(std::string(keyword.word));
  for (const MpsSenseWord& sense : kMpsSenseWords) check(std::string(sense.word));
  check("'MARKER'");
}

TEST(AssignLegalName, NumbersRepeatedNamesPerBase) {
  // x_y is taken by entry 0, so the next two get #1 and #2, and x_y#1 is then taken too, giving
  // x_y#1#1. a#1 is taken as a real name, so the second a skips to a#2.
  const std::vector<std::pair<std::string, std::string>> sequence = {
      {"x y", "x_y"}, {"x_y", "x_y#1"}, {"x_y", "x_y#2"}, {"x_y#1", "x_y#1#1"},
      {"a#1", "a#1"}, {"a", "a"},       {"a", "a#2"},     {"a", "a#3"},
  };
  std::vector<LegalName> entries(sequence.size());  // sized first: the set keeps views
  LegalNameSet names;
  for (std::size_t i = 0; i < sequence.size(); ++i) {
    assign_legal_name(entries[i], sequence[i].first, names);
    EXPECT_EQ(entries[i].name, sequence[i].second) << i;
  }
  // given_name holds the candidate whenever the name changed, even for an already legal x_y; entry
  // 5 kept a, so its given_name is empty.
  EXPECT_EQ(entries[2].given_name, "x_y");
  EXPECT_EQ(entries[3].given_name, "x_y#1");
  EXPECT_EQ(entries[5].given_name, "");
}

}  // namespace
}  // namespace velquora::cpp_impl

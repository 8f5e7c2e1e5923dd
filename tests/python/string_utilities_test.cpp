// The module's text helpers, on their edge cases.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "python/string_utilities.h"

namespace velquorapy {
namespace {

// Output longer than 4095 characters is cut to that length. Shorter output is formatted as printf
// would format it.
TEST(StringUtilities, FormatCutsAt4095) {
  EXPECT_EQ(format_string("%s", std::string(5000, 'a').c_str()), std::string(4095, 'a'));
  EXPECT_EQ(format_string("%d-%s", 7, "x"), "7-x");
}

TEST(StringUtilities, WildcardsMatchWholeTextsAndEverythingElseLiterally) {
  struct Case {
    const char* text;
    const char* pattern;
    bool match;
  };
  // Only * and ? act as wildcards, and the pattern must cover the whole text. Regex characters
  // such as . { } ( ) + [ ] $ ^ | and backslash match only themselves, and matching is
  // case-sensitive.
  const Case cases[] = {{"report_1.lp", "report_?.lp", true},
                        {"report_1.lp", "*.mps", false},
                        {"report_1.lp", "REPORT*", false},
                        {"a{2}", "a{2}", true},
                        {"aa", "a{2}", false},
                        {"x.lp", "x.lp", true},
                        {"xAlp", "x.lp", false},
                        {"(a+b)[c]$^|/\\", "(a+b)[c]$^|/\\", true},
                        {"aab", "a+b", false},
                        {"", "*", true},
                        {"report_1.lp", "report", false},
                        {"ab", "?", false}};
  for (const Case& c : cases) EXPECT_EQ(wildcard_match(c.text, c.pattern), c.match) << c.pattern;
  // With false as its second argument, the built regex accepts the upper-case text, so letter case
  // no longer matters.
  EXPECT_TRUE(std::regex_match("REPORT_1.LP", wildcard_to_regex("report_?.lp", false)));
}

TEST(StringUtilities, WildcardsStaySoundOnHardInput) {
  // Many stars over a long non-matching text: no exponential backtracking.
  EXPECT_FALSE(wildcard_match(std::string(200, 'a'), std::string(30, '*') + "b"));
  // The longest pattern allowed compiles and matches.
  EXPECT_TRUE(wildcard_match(std::string(kMaxWildcardPattern, '('), std::string(kMaxWildcardPattern, '(')));
  // A pattern one character longer than kMaxWildcardPattern is refused with std::length_error.
  EXPECT_THROW(wildcard_to_regex(std::string(kMaxWildcardPattern + 1, 'a'), true), std::length_error);
}

// These helpers work on C strings in place. Whitespace includes tab and newline. Only ASCII
// letters change case, so a two-byte non-ASCII sequence stays as it was. A null pointer is
// accepted.
TEST(StringUtilities, CStringsInPlace) {
  char spaced[] = " \ta b\nc ";
  remove_whitespace(spaced);
  EXPECT_STREQ(spaced, "abc");
  char trimmed[] = "  a b \t";
  trim_in_place(trimmed);
  EXPECT_STREQ(trimmed, "a b");
  char blank[] = " \t ";
  trim_in_place(blank);
  EXPECT_STREQ(blank, "");
  char mixed[] = "AbC\xd0\x96";
  to_lower_in_place(mixed);
  EXPECT_STREQ(mixed, "abc\xd0\x96");
  EXPECT_TRUE(is_whitespace_only(""));
  EXPECT_TRUE(is_whitespace_only(" \n"));
  EXPECT_FALSE(is_whitespace_only(" x"));
  remove_whitespace(nullptr);
  trim_in_place(nullptr);
}

TEST(StringUtilities, TrimsAndTests) {
  std::string text = "\t x y \r\n";
  // trim strips any character of the given set from both ends.
  EXPECT_EQ(trim(text, whitespace_chars), "x y");
  std::string blank = " \t";
  EXPECT_EQ(trim(blank, whitespace_chars), "");
  // trim_spaces strips only spaces, so a trailing tab stays.
  EXPECT_EQ(trim_spaces("  x\t"), "x\t");
  EXPECT_EQ(trim_spaces("   "), "");
  EXPECT_TRUE(ends_with("model.lp", ".lp"));
  EXPECT_FALSE(ends_with("model.lp", ".mps"));
  // A suffix longer than the text never matches, and an empty suffix always does.
  EXPECT_FALSE(ends_with("lp", "model.lp"));
  EXPECT_TRUE(ends_with("x", ""));
  // consists_of is true for empty text. consists_of_from checks from the given position on, and it
  // is true when that position is past the end.
  EXPECT_TRUE(consists_of("", "ab"));
  EXPECT_FALSE(consists_of("abc", "ab"));
  EXPECT_TRUE(consists_of_from("xab", 1, "ab"));
  EXPECT_TRUE(consists_of_from("xab", 99, "ab"));
  EXPECT_TRUE(contains_char('b', "abc"));
  // contains_char compares bytes, so it finds the first byte of a multi-byte sequence.
  EXPECT_TRUE(contains_char(0xd0, "\xd0\x96"));
  EXPECT_FALSE(contains_char('z', "abc"));
  // to_upper changes only ASCII letters.
  EXPECT_EQ(to_upper("ab\xd0\x96"), "AB\xd0\x96");
}

// token_end skips leading delimiters and returns the position of the next delimiter or of the end.
// In ";;ab;c" from 0, the token ab ends at 4. A negative start gives an empty token, and a start
// past the end clamps to the text length 3.
TEST(StringUtilities, Tokens) {
  EXPECT_EQ(token_end("a;b", 0, ";"), 1);
  EXPECT_EQ(next_token("a;b", 1, ";"), "b");
  EXPECT_EQ(next_token(";;ab;c", 0, ";"), "ab");
  EXPECT_EQ(token_end(";;ab;c", 0, ";"), 4);
  EXPECT_EQ(token_end("a;;", 1, ";"), 3);
  EXPECT_EQ(next_token("a;;", 1, ";"), "");
  EXPECT_EQ(next_token("abc", -5, ";"), "");
  EXPECT_EQ(token_end("abc", 10, ";"), 3);
}

// The search resumes after each inserted replacement, so replacing a with ba stops after three
// replacements. An empty pattern leaves the text unchanged.
TEST(StringUtilities, ReplaceAllNeverSearchesWhatItInserted) {
  EXPECT_EQ(replace_all("a.b.c", ".", ".."), "a..b..c");
  EXPECT_EQ(replace_all("aaa", "a", "ba"), "bababa");
  EXPECT_EQ(replace_all("abc", "", "x"), "abc");
  EXPECT_EQ(replace_all("xx", "xx", ""), "");
}

}  // namespace
}  // namespace velquorapy

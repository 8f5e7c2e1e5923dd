/*
 * Tells whether a name would be read by an LP or MPS reader as one of its own words. A table of
 * first and last bytes, built once from all the word lists, rejects most names at once. Only names
 * that pass are looked up: the LP words case-insensitively in a hash set, the MPS words by exact
 * comparison over their tables.
 */
#include "files/names/reserved_words.h"

#include <algorithm>
#include <array>
#include <iterator>

#include "core/utilities.h"
#include "files/mps/mps_keywords.h"
#include "files/mps/mps_sense_words.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::string_view kMpsMarkerWord = "'MARKER'";
constexpr std::size_t kLongestReservedWord = 15;  // "semi-continuous"

// The first and the last bytes reserved words have (an LP word in either
// case, an MPS word as it is), so most names, which start with a letter of a
// keyword but end in a digit, are cleared without a look-up.
struct WordEnds {
  std::array<bool, 256> first{};
  std::array<bool, 256> last{};
};

bool may_be_reserved(std::string_view text) {
  static const WordEnds ends = [] {
    WordEnds table;
    const auto add = [&table](std::string_view word, bool either_case) {
      const auto mark = [either_case](std::array<bool, 256>& bytes, char c) {
        const auto byte = static_cast<unsigned char>(c);
        bytes[byte] = true;
        // LP words are listed in lower case, so the matching upper-case byte is marked too; for a
        // word starting with 'f', both 'f' and 'F' pass.
        if (either_case && byte >= 'a' && byte <= 'z') bytes[byte - 'a' + 'A'] = true;
      };
      mark(table.first, word.front());
      mark(table.last, word.back());
    };
    for (std::string_view word : kLpReservedWordList) add(word, true);
    for (const MpsKeyword& keyword : kMpsKeywords)
      if (!keyword.word.empty()) add(keyword.word, false);
    for (const MpsSenseWord& sense : kMpsSenseWords) add(sense.word, false);
    add(kMpsMarkerWord, false);
    return table;
  }();
  // Only reached with a non-empty text, because is_reserved_word checks that first. The two ends
  // may match different words, so passing only means a look-up is needed.
  return ends.first[static_cast<unsigned char>(text.front())] && ends.last[static_cast<unsigned char>(text.back())];
}

}  // namespace

const std::unordered_set<std::string_view>& LpReservedWords() {
  static const std::unordered_set<std::string_view> words(std::begin(kLpReservedWordList),
                                                          std::end(kLpReservedWordList));
  return words;
}

bool is_lp_reserved_word(std::string_view text) {
  // A longer text cannot be a reserved word, and this bound also keeps the lower-case copy inside
  // the fixed buffer below.
  if (text.empty() || text.size() > kLongestReservedWord) return false;
  char lower[kLongestReservedWord];
  for (std::size_t i = 0; i < text.size(); ++i) lower[i] = ascii_lower(text[i]);
  return LpReservedWords().count(std::string_view(lower, text.size())) != 0;
}

bool is_mps_reserved_word(std::string_view text) {
  if (text == kMpsMarkerWord) return true;
  return std::any_of(std::begin(kMpsKeywords), std::end(kMpsKeywords),
                     [text](const MpsKeyword& keyword) { return keyword.word == text; }) ||
         std::any_of(std::begin(kMpsSenseWords), std::end(kMpsSenseWords),
                     [text](const MpsSenseWord& sense) { return sense.word == text; });
}

bool is_reserved_word(std::string_view text) {
  return !text.empty() && may_be_reserved(text) && (is_lp_reserved_word(text) || is_mps_reserved_word(text));
}

}  // namespace velquora::cpp_impl

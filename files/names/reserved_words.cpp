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

// The first bytes a reserved word can start with (an LP word in either case,
// an MPS word as it is), so most names are cleared without a look-up.
bool may_be_reserved(unsigned char first) {
  static const std::array<bool, 256> starts = [] {
    std::array<bool, 256> table{};
    for (std::string_view word : kLpReservedWordList) {
      const auto c = static_cast<unsigned char>(word[0]);
      table[c] = true;
      if (c >= 'a' && c <= 'z') table[c - 'a' + 'A'] = true;
    }
    for (const MpsKeyword& keyword : kMpsKeywords)
      if (!keyword.word.empty()) table[static_cast<unsigned char>(keyword.word[0])] = true;
    for (const MpsSenseWord& sense : kMpsSenseWords) table[static_cast<unsigned char>(sense.word[0])] = true;
    table[static_cast<unsigned char>(kMpsMarkerWord[0])] = true;
    return table;
  }();
  return starts[first];
}

}  // namespace

const std::unordered_set<std::string_view>& LpReservedWords() {
  static const std::unordered_set<std::string_view> words(std::begin(kLpReservedWordList),
                                                          std::end(kLpReservedWordList));
  return words;
}

bool is_lp_reserved_word(std::string_view text) {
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
  return !text.empty() && may_be_reserved(static_cast<unsigned char>(text[0])) &&
         (is_lp_reserved_word(text) || is_mps_reserved_word(text));
}

}  // namespace velquora::cpp_impl

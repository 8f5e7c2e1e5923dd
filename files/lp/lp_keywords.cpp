/*
 * Recognises LP section keywords through a table indexed by first letter and length. Each bucket
 * holds up to three positions into kLpKeywords, which are then compared in full. A bitmask per
 * letter, built at compile time, lets may_be_lp_keyword turn away most texts before the table is
 * touched. The table is filled once under std::call_once, started at load and again by
 * find_lp_keyword, so a caller running earlier still finds it built.
 */
#include "files/lp/lp_keywords.h"

#include <array>
#include <cstdint>
#include <mutex>

namespace velquora::cpp_impl {

namespace {

struct LpKeyword {
  std::string_view text;
  LpSection section;
};

// Multi-word keywords are listed with single blanks and semi-continuous with its hyphen, so a text
// matches only in exactly that spelling.
constexpr LpKeyword kLpKeywords[] = {
    {"minimize", LpSection::minimize},
    {"min", LpSection::minimize},
    {"minimum", LpSection::minimize},
    {"maximize", LpSection::maximize},
    {"max", LpSection::maximize},
    {"maximum", LpSection::maximize},
    {"subject to", LpSection::constraints},
    {"such that", LpSection::constraints},
    {"st", LpSection::constraints},
    {"s.t.", LpSection::constraints},
    {"bounds", LpSection::bounds},
    {"bound", LpSection::bounds},
    {"general", LpSection::generals},
    {"generals", LpSection::generals},
    {"integers", LpSection::generals},
    {"gen", LpSection::generals},
    {"binary", LpSection::binaries},
    {"binaries", LpSection::binaries},
    {"bin", LpSection::binaries},
    {"semi-continuous", LpSection::semi_continuous},
    {"semi", LpSection::semi_continuous},
    {"semis", LpSection::semi_continuous},
    {"sos", LpSection::sos},
    {"general constraints", LpSection::general_constraints},
    {"general constraint", LpSection::general_constraints},
    {"gencons", LpSection::general_constraints},
    {"g.c.", LpSection::general_constraints},
    {"end", LpSection::end},
};

// Per first letter, a bit for each keyword length.
constexpr std::array<std::uint32_t, 26> kKeywordLengths = [] {
  std::array<std::uint32_t, 26> lengths{};
  for (const LpKeyword& keyword : kLpKeywords)
    lengths[static_cast<std::size_t>(keyword.text[0] - 'a')] |= std::uint32_t{1} << keyword.text.size();
  return lengths;
}();
static_assert(kLpKeywordMaxLength < 32, "keyword lengths are bits of a 32-bit word");

// The keywords by first letter and length: at most this many share both.
constexpr std::size_t kBucketSize = 3;
static_assert(
    [] {
      // Counts keywords per letter and length at compile time; a fourth in any bucket fails the
      // build rather than overflowing keywords[].
      std::array<std::array<std::size_t, kLpKeywordMaxLength + 1>, 26> counts{};
      for (const LpKeyword& keyword : kLpKeywords)
        if (++counts[static_cast<std::size_t>(keyword.text[0] - 'a')][keyword.text.size()] > kBucketSize) return false;
      return true;
    }(),
    "a keyword bucket overflows");
struct LpKeywordBucket {
  std::uint8_t count = 0;
  // kLpKeywords has 28 entries, so one byte holds any position.
  std::uint8_t keywords[kBucketSize] = {};  // positions in kLpKeywords
};
using LpKeywordTable = std::array<std::array<LpKeywordBucket, kLpKeywordMaxLength + 1>, 26>;

std::once_flag keywords_built;

LpKeywordTable& keyword_table() {
  // Reached through a function, so the table exists when keywords_ready_at_load's initialiser
  // calls init_lp_keywords, whatever the order of namespace-scope initialisation.
  static LpKeywordTable table;
  return table;
}

// Built while the library loads, so readers never pay for the first build.
const bool keywords_ready_at_load = (init_lp_keywords(), true);

}  // namespace

void init_lp_keywords() {
  std::call_once(keywords_built, [] {
    LpKeywordTable& table = keyword_table();
    for (std::size_t i = 0; i < std::size(kLpKeywords); ++i) {
      const std::string_view text = kLpKeywords[i].text;
      LpKeywordBucket& bucket = table[static_cast<std::size_t>(text[0] - 'a')][text.size()];
      // Buckets are never cleared, so it is the once guard that keeps a second build from
      // appending past kBucketSize.
      bucket.keywords[bucket.count++] = static_cast<std::uint8_t>(i);
    }
  });
}

LpSection find_lp_keyword(std::string_view lower_case_text) {
  // An empty text passes '\0', which maps to no letter, so it is refused before its first byte is
  // read.
  if (!may_be_lp_keyword(lower_case_text.empty() ? '\0' : lower_case_text[0], lower_case_text.size()))
    return LpSection::none;
  init_lp_keywords();
  const unsigned letter = static_cast<unsigned char>(lower_case_text[0]) - 'a';
  // may_be_lp_keyword folds case: an upper-case first letter is no keyword here.
  if (letter >= 26) return LpSection::none;
  const LpKeywordBucket& bucket = keyword_table()[letter][lower_case_text.size()];
  for (std::size_t k = 0; k < bucket.count; ++k) {
    const LpKeyword& keyword = kLpKeywords[bucket.keywords[k]];
    if (keyword.text == lower_case_text) return keyword.section;
  }
  return LpSection::none;
}

bool may_be_lp_keyword(char first, std::size_t length) {
  // OR with 0x20 folds ASCII upper case to lower; a byte below 'a' wraps to a large unsigned value
  // and fails the < 26 test. Example: 'G' with length 7 gives letter 6 and checks bit 7, set by
  // "general".
  const unsigned letter = static_cast<unsigned>(static_cast<unsigned char>(first) | 0x20) - 'a';
  return letter < kKeywordLengths.size() && length <= kLpKeywordMaxLength &&
         (kKeywordLengths[letter] >> length & 1) != 0;
}

}  // namespace velquora::cpp_impl

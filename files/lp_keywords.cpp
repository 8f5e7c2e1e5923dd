/*
 * Maps the lower-case text of an LP section keyword to its section. A constexpr list of keywords
 * with their sections feeds two look-ups: a per-letter bit mask of keyword lengths, built at
 * compile time, for a quick reject in may_be_lp_keyword, and a hash table built once under
 * std::call_once for find_lp_keyword. The table is filled when the library loads, and
 * find_lp_keyword also calls init_lp_keywords, so a caller running before that load-time step
 * still finds a full table.
 */
#include "files/lp_keywords.h"

#include <array>
#include <cstdint>
#include <mutex>
#include <unordered_map>

namespace velquora::cpp_impl {

namespace {

struct LpKeyword {
  std::string_view text;
  LpSection section;
};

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

using LpKeywordTable = std::unordered_map<std::string_view, LpSection>;

std::once_flag keywords_built;

LpKeywordTable& keyword_table() {
  static LpKeywordTable table;
  return table;
}

// Built while the library loads, so readers never pay for the first build.
const bool keywords_ready_at_load = (init_lp_keywords(), true);

}  // namespace

void init_lp_keywords() {
  std::call_once(keywords_built, [] {
    LpKeywordTable& table = keyword_table();
    table.reserve(std::size(kLpKeywords));
    // The keys view the constexpr string literals, which have static storage, so they stay valid
    // for the program's life.
    for (const LpKeyword& keyword : kLpKeywords) table.emplace(keyword.text, keyword.section);
  });
}

LpSection find_lp_keyword(std::string_view lower_case_text) {
  // Text longer than any keyword is rejected without touching the table.
  if (lower_case_text.size() > kLpKeywordMaxLength) return LpSection::none;
  init_lp_keywords();
  const LpKeywordTable& table = keyword_table();
  const auto found = table.find(lower_case_text);
  return found == table.end() ? LpSection::none : found->second;
}

bool may_be_lp_keyword(char first, std::size_t length) {
  // OR with 0x20 lower-cases ASCII letters, and the unsigned subtraction wraps any byte below 'a'
  // to a large value, so every non-letter fails the check against 26 below.
  const unsigned letter = static_cast<unsigned>(static_cast<unsigned char>(first) | 0x20) - 'a';
  return letter < kKeywordLengths.size() && length <= kLpKeywordMaxLength &&
         (kKeywordLengths[letter] >> length & 1) != 0;
}

}  // namespace velquora::cpp_impl

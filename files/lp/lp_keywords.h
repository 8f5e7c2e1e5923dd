#pragma once

// The LP file's section keywords. The table is built once per process (at
// library load, and on first use by any reader that runs earlier).

#include <cstdint>
#include <string_view>

namespace velquora::cpp_impl {

// The sections of an LP file, numbered as the token stream carries them.
enum class LpSection : std::uint8_t {
  none = 0,  // before the first keyword, and "not a keyword"
  minimize = 1,
  maximize = 2,
  constraints = 3,
  bounds = 4,
  generals = 5,
  binaries = 6,
  semi_continuous = 7,
  sos = 8,
  general_constraints = 9,
  end = 10,
};

// The longest keyword ("general constraints"); longer texts are never keywords.
inline constexpr std::size_t kLpKeywordMaxLength = 19;

// Builds the keyword table; later calls do nothing. Safe from any thread.
void init_lp_keywords();

// The section of a keyword given in lower case; LpSection::none otherwise.
LpSection find_lp_keyword(std::string_view lower_case_text);

// False when no keyword starts with this letter (in either case) and has this
// length: most names starting like a keyword are spared the look-up.
bool may_be_lp_keyword(char first, std::size_t length);

// Only words starting with one of these letters (in either case) can be keywords,
// which spares most names the look-up.
inline bool may_start_lp_keyword(unsigned char first) {
  switch (first | 0x20) {
    case 'b':
    case 'e':
    case 'g':
    case 'i':
    case 'm':
    case 's': return true;
    default: return false;
  }
}

}  // namespace velquora::cpp_impl

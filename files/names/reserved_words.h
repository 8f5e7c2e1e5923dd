#pragma once

// Words that a reader takes as something other than a name: the LP reader's
// keywords, and the MPS reader's section keywords, objective senses and
// integer marker.

#include <string_view>
#include <unordered_set>

namespace velquora::cpp_impl {

// The lower-case words an LP reader takes as keywords, as "free" or as
// infinity (data in lp_reserved_words.cpp).
extern const std::string_view kLpReservedWordList[29];

// The hash set of kLpReservedWordList, built on first use.
const std::unordered_set<std::string_view>& LpReservedWords();

// Case-insensitive (ASCII) look-up in LpReservedWords.
bool is_lp_reserved_word(std::string_view text);
// A word that an MPS reader takes as a section keyword or as the integer
// marker when it leads or fills a field (exact upper case).
bool is_mps_reserved_word(std::string_view text);
// Reserved in either format; most names are cleared by their first and last
// bytes.
bool is_reserved_word(std::string_view text);

}  // namespace velquora::cpp_impl

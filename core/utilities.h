#pragma once

#include <string>

#include "core/number_text.h"

namespace velquora::cpp_impl {

// An ASCII capital as its small letter; every other byte as it is, whatever
// the process locale.
constexpr char ascii_lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The blank characters every caller of `trim` removes.
inline constexpr const char* kBlankCharacters = "\t\n\v\f\r ";

// Suspends the calling thread; 0 or less returns at once. A signal does not
// shorten the wait.
void sleep_milliseconds(long milliseconds);

// Removes the characters of `set` from both ends of `text`; an empty set
// leaves it unchanged.
void trim(std::string& text, const std::string& set);

}  // namespace velquora::cpp_impl

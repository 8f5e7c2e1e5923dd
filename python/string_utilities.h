#pragma once

// Text helpers of the module. Formatting is the library's own bounded,
// UTF-8-safe format_string (cut at 4095 bytes, never inside a character);
// the rest are small tools on C strings and std::string that are sound for
// every input: no endless loop, no out-of-range access.

#include <regex>
#include <string>
#include <string_view>

#include "core/format.h"

namespace velquorapy {

using velquora::cpp_impl::format_string;
using velquora::cpp_impl::vformat_string;

// "\t\n\v\f\r ": the set for ltrim, rtrim and trim.
extern const std::string whitespace_chars;

// The text an exception carries to Python, unchanged.
std::string message_text_copy(const std::string& text);
std::string text_copy(const std::string& text);

// Wildcards "?" (one character) and "*" (any run); every other character
// matches itself. Patterns longer than kMaxWildcardPattern throw
// std::length_error: compiling a regular expression recurses once per
// character and would overflow the stack.
inline constexpr std::size_t kMaxWildcardPattern = 1024;
std::regex wildcard_to_regex(const std::string& pattern, bool case_sensitive);
// Whether the whole text matches the case-sensitive pattern.
bool wildcard_match(const std::string& text, const std::string& pattern);

// C strings, changed in place; whitespace is isspace in the current locale.
// A null pointer is left alone.
void remove_whitespace(char* text);
bool is_whitespace_only(const char* text);  // true for "" and null
void to_lower_in_place(char* text);
void trim_in_place(char* text);

std::string& ltrim(std::string& text, const std::string& chars);
std::string& rtrim(std::string& text, const std::string& chars);
std::string& trim(std::string& text, const std::string& chars);

bool contains_char(int ch, const std::string& text);
bool consists_of(const std::string& text, const std::string& chars);
bool consists_of_from(const std::string& text, int start, const std::string& chars);
bool ends_with(const std::string& text, const char* suffix);  // a null suffix never ends a text

// Tokens separated by characters of delimiters, from start on (a start
// outside the text counts as its end). token_end gives the position after
// the token, or the text's length when no delimiter follows or no token is
// left; next_token gives the token, or "" when none is left.
int token_end(const std::string& text, int start, const std::string& delimiters);
std::string next_token(const std::string& text, int start, const std::string& delimiters);

std::string to_upper(std::string text);
// Every occurrence of search replaced; the inserted text is not searched
// again. An empty search text changes nothing.
std::string replace_all(std::string text, const std::string& search, const std::string& replacement);
// Without leading and trailing spaces (" " only).
std::string_view trim_spaces(std::string_view text);

}  // namespace velquorapy

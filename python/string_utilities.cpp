/*
 * Small text tools for the bindings: wildcard patterns turned into std::regex, in-place edits of
 * NUL-terminated C strings, trimming of std::string by a character set, token scanning and
 * substring replacement. Token scanning and consists_of_from share clamped_start, so every start
 * index is first mapped into the text's range. The C-string edits share is_space, which casts to
 * unsigned char before calling isspace. None of these functions keeps state between calls.
 */
#include "python/string_utilities.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <stdexcept>

namespace velquorapy {
namespace {

bool is_space(char ch) { return std::isspace(static_cast<unsigned char>(ch)) != 0; }

// A negative start becomes the text's length, so nothing is found after it; a start past the end
// is clamped the same way, e.g. "abc" with start 7 gives 3.
std::size_t clamped_start(const std::string& text, int start) {
  if (start < 0) return text.size();
  return std::min(static_cast<std::size_t>(start), text.size());
}

// Start of the token at or after start, or npos.
std::size_t token_start(const std::string& text, int start, const std::string& delimiters) {
  return text.find_first_not_of(delimiters, clamped_start(text, start));
}

}  // namespace

const std::string whitespace_chars = "\t\n\v\f\r ";

std::string message_text_copy(const std::string& text) { return text; }
std::string text_copy(const std::string& text) { return text; }

std::regex wildcard_to_regex(const std::string& pattern, bool case_sensitive) {
  if (pattern.size() > kMaxWildcardPattern) throw std::length_error("wildcard pattern too long");
  std::string expression;
  // Each pattern character becomes at most two regex characters.
  expression.reserve(pattern.size() * 2);
  // Every regex metacharacter gets a backslash, so only ? and * act as wildcards: "a.b*" becomes
  // "a\.b.*".
  for (const char ch : pattern) {
    switch (ch) {
      case '?': expression += '.'; break;
      case '*': expression += ".*"; break;
      case '\\':
      case '^':
      case '.':
      case '$':
      case '|':
      case '(':
      case ')':
      case '{':
      case '}':
      case '[':
      case ']':
      case '+':
      case '/':
        expression += '\\';
        expression += ch;
        break;
      default: expression += ch;
    }
  }
  // The polynomial executor matches without backtracking, so neither time
  // nor stack depth grows exponentially with the number of "*".
  auto flags = std::regex::ECMAScript | std::regex_constants::__polynomial;
  if (!case_sensitive) flags |= std::regex::icase;
  return std::regex(expression, flags);
}

bool wildcard_match(const std::string& text, const std::string& pattern) {
  // The regex is compiled again on each call, and regex_match needs the whole text to match, not
  // just part of it.
  return std::regex_match(text, wildcard_to_regex(pattern, true));
}

void remove_whitespace(char* text) {
  if (text == nullptr) return;
  // remove_if moves the kept characters forward and returns the new end, where the terminator is
  // then written.
  char* end = std::remove_if(text, text + std::strlen(text), is_space);
  *end = '\0';
}

bool is_whitespace_only(const char* text) {
  if (text == nullptr) return true;
  for (; *text != '\0'; ++text)
    if (!is_space(*text)) return false;
  return true;
}

void to_lower_in_place(char* text) {
  if (text == nullptr) return;
  for (; *text != '\0'; ++text) *text = static_cast<char>(std::tolower(static_cast<unsigned char>(*text)));
}

void trim_in_place(char* text) {
  if (text == nullptr) return;
  const std::size_t length = std::strlen(text);
  std::size_t first = 0;
  while (first < length && is_space(text[first])) ++first;
  std::size_t last = length;
  while (last > first && is_space(text[last - 1])) --last;
  // The two ranges overlap, so memmove is needed; for an all-space text, first equals length and
  // last equals first, so nothing is copied and the text becomes "".
  std::memmove(text, text + first, last - first);
  text[last - first] = '\0';
}

std::string& ltrim(std::string& text, const std::string& chars) {
  text.erase(0, text.find_first_not_of(chars));
  return text;
}

std::string& rtrim(std::string& text, const std::string& chars) {
  text.erase(text.find_last_not_of(chars) + 1);  // npos + 1 == 0 clears it
  return text;
}

std::string& trim(std::string& text, const std::string& chars) { return ltrim(rtrim(text, chars), chars); }

bool contains_char(int ch, const std::string& text) {
  // Both the char and its unsigned value are compared, so ch 233 matches the byte 0xE9 even where
  // char is signed.
  return std::any_of(text.begin(), text.end(), [ch](char c) { return c == ch || static_cast<unsigned char>(c) == ch; });
}

bool consists_of(const std::string& text, const std::string& chars) {
  // An empty text consists of any set.
  return text.find_first_not_of(chars) == std::string::npos;
}

bool consists_of_from(const std::string& text, int start, const std::string& chars) {
  return text.find_first_not_of(chars, clamped_start(text, start)) == std::string::npos;
}

bool ends_with(const std::string& text, const char* suffix) {
  if (suffix == nullptr) return false;
  const std::size_t length = std::strlen(suffix);
  return length <= text.size() && text.compare(text.size() - length, length, suffix) == 0;
}

int token_end(const std::string& text, int start, const std::string& delimiters) {
  const std::size_t first = token_start(text, start, delimiters);
  if (first == std::string::npos) return static_cast<int>(text.size());
  const std::size_t end = text.find_first_of(delimiters, first);
  return static_cast<int>(end == std::string::npos ? text.size() : end);
}

std::string next_token(const std::string& text, int start, const std::string& delimiters) {
  const std::size_t first = token_start(text, start, delimiters);
  if (first == std::string::npos) return std::string();
  // token_end looks up the same first position again, so the length is end minus first: "  ab,cd"
  // with delimiters " ," and start 0 gives first 2, end 4, "ab".
  return text.substr(first, static_cast<std::size_t>(token_end(text, start, delimiters)) - first);
}

std::string to_upper(std::string text) {
  for (char& ch : text) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
  return text;
}

std::string replace_all(std::string text, const std::string& search, const std::string& replacement) {
  if (search.empty()) return text;
  // The search goes on after the inserted text: "aa" with "a" replaced by "ba" becomes "baa", then
  // "baba".
  for (std::size_t at = text.find(search); at != std::string::npos; at = text.find(search, at + replacement.size())) {
    text.replace(at, search.size(), replacement);
  }
  return text;
}

std::string_view trim_spaces(std::string_view text) {
  const std::size_t first = text.find_first_not_of(' ');
  // An empty or all-space view yields an empty view at its end.
  if (first == std::string_view::npos) return text.substr(text.size());
  // A non-space character exists here, so find_last_not_of cannot return npos.
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

}  // namespace velquorapy

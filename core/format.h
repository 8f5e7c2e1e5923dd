#pragma once

#include <cstdarg>
#include <cstddef>
#include <string>

namespace velquora::cpp_impl {

// printf-style formatting into a new string. The text is produced into a
// 4096-byte stack buffer, so results are at most 4095 bytes long; a cut never
// splits a UTF-8 character, so every message stays valid UTF-8, and a cut
// text that ended with a line end keeps it. A null format gives the empty
// string.
std::string format_string(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_string(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

// Length of the longest prefix of text[0, len) that ends on a whole UTF-8
// character. Only the last character can be incomplete; invalid sequences
// are left as they are.
size_t whole_utf8_prefix(const char* text, size_t len);

}  // namespace velquora::cpp_impl

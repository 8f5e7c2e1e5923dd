#pragma once

#include <cstdarg>
#include <string>

namespace velquora::cpp_impl {

// printf-style formatting into a new string. The text is produced into a
// 4096-byte stack buffer, so results are at most 4095 bytes long; a cut never
// splits a UTF-8 character, so every message stays valid UTF-8, and a cut
// text that ended with a line end keeps it. A null format gives the empty
// string.
std::string format_string(const char* fmt, ...) __attribute__((format(printf, 1, 2)));
std::string vformat_string(const char* fmt, va_list args) __attribute__((format(printf, 1, 0)));

}  // namespace velquora::cpp_impl

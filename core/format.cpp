/*
 * Formats printf-style text into a fixed stack buffer. Text that overflows the buffer is formatted
 * again at full length, then cut back so that no UTF-8 character is split.
 */
#include "core/format.h"

#include <cstdio>

namespace velquora::cpp_impl {
namespace {

constexpr size_t kFormatBuffer = 4096;

}  // namespace

size_t whole_utf8_prefix(const char* text, size_t len) {
  size_t lead = len;
  for (int back = 0; back < 4 && lead > 0; ++back) {
    const auto byte = static_cast<unsigned char>(text[--lead]);
    if ((byte & 0xC0) != 0x80) {
      size_t need = 1;
      if ((byte & 0xE0) == 0xC0)
        need = 2;
      else if ((byte & 0xF0) == 0xE0)
        need = 3;
      else if ((byte & 0xF8) == 0xF0)
        need = 4;
      // Example: len 5 with lead byte 0xE2 at lead 4 needs 3 bytes; 4 + 3 > 5, so 4 is returned
      // and the partial character is dropped.
      return lead + need > len ? lead : len;
    }
  }
  return len;
}

std::string vformat_string(const char* fmt, va_list args) {
  if (fmt == nullptr) return std::string();
  va_list again;
  // vsnprintf consumes args, so this copy serves the second, full-length pass.
  va_copy(again, args);
  char buffer[kFormatBuffer];
  const int written = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  if (written < 0 || static_cast<size_t>(written) < sizeof buffer) {
    va_end(again);
    return written < 0 ? std::string() : std::string(buffer, static_cast<size_t>(written));
  }
  // The whole text tells whether the cut line had a line end; a cut line
  // keeps it, so the next message starts a line of its own.
  std::string text(static_cast<size_t>(written) + 1, '\0');
  std::vsnprintf(&text[0], text.size(), fmt, again);
  va_end(again);
  const bool line_end = text[static_cast<size_t>(written) - 1] == '\n';
  // The cut leaves room for the terminator and a kept line end: at most 4095 bytes, or 4094 and
  // then '\n'.
  text.resize(whole_utf8_prefix(text.data(), sizeof buffer - (line_end ? 2 : 1)));
  if (line_end) text += '\n';
  return text;
}

std::string format_string(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_string(fmt, args);
  va_end(args);
  return text;
}

}  // namespace velquora::cpp_impl

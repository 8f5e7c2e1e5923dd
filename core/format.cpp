#include "core/format.h"

#include <cstdio>

namespace velquora::cpp_impl {
namespace {

constexpr size_t kFormatBuffer = 4096;

// Length of the longest prefix of text[0, len) that ends on a whole UTF-8
// character. Only the last character can be incomplete; invalid sequences
// are left as they are.
size_t whole_utf8_prefix(const char* text, size_t len) {
  size_t lead = len;
  for (int back = 0; back < 4 && lead > 0; ++back) {
    const auto byte = static_cast<unsigned char>(text[--lead]);
    if ((byte & 0xC0) != 0x80) {
      size_t need = 1;
      if ((byte & 0xE0) == 0xC0) need = 2;
      else if ((byte & 0xF0) == 0xE0) need = 3;
      else if ((byte & 0xF8) == 0xF0) need = 4;
      return lead + need > len ? lead : len;
    }
  }
  return len;
}

}  // namespace

std::string vformat_string(const char* fmt, va_list args) {
  if (fmt == nullptr) return std::string();
  char buffer[kFormatBuffer];
  const int written = std::vsnprintf(buffer, sizeof buffer, fmt, args);
  if (written < 0) return std::string();
  size_t len = static_cast<size_t>(written);
  if (len >= sizeof buffer) len = whole_utf8_prefix(buffer, sizeof buffer - 1);
  return std::string(buffer, len);
}

std::string format_string(const char* fmt, ...) {
  va_list args;
  va_start(args, fmt);
  std::string text = vformat_string(fmt, args);
  va_end(args);
  return text;
}

}  // namespace velquora::cpp_impl

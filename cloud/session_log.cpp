#include "cloud/session_log.h"

#include <algorithm>
#include <iostream>
#include <string_view>

#include "cloud/service/client_state.h"
#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

namespace {

unsigned char byte_at(std::string_view text, std::size_t at) { return static_cast<unsigned char>(text[at]); }

// The length of the well-formed UTF-8 character of 2 to 4 bytes that
// `text` starts with; 0 when it starts with none.
std::size_t utf8_character_length(std::string_view text) {
  const unsigned char lead = byte_at(text, 0);
  std::size_t length = 0;
  unsigned char low = 0x80;   // the second byte's range: no overlong form,
  unsigned char high = 0xbf;  // no surrogate, nothing beyond U+10FFFF
  if (lead >= 0xc2 && lead <= 0xdf) {
    length = 2;
  } else if (lead >= 0xe0 && lead <= 0xef) {
    length = 3;
    if (lead == 0xe0) low = 0xa0;
    if (lead == 0xed) high = 0x9f;
  } else if (lead >= 0xf0 && lead <= 0xf4) {
    length = 4;
    if (lead == 0xf0) low = 0x90;
    if (lead == 0xf4) high = 0x8f;
  } else {
    return 0;
  }
  if (text.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const unsigned char next = byte_at(text, i);
    if (next < (i == 1 ? low : 0x80) || next > (i == 1 ? high : 0xbf)) return 0;
  }
  return length;
}

// C0 but line feed and tab, DEL, U+0080..U+009F, and a byte 0x80..0x9F that
// is no part of a character: what a terminal may take as a control.
bool is_control(std::string_view unit) {
  const unsigned char first = byte_at(unit, 0);
  if (unit.size() > 1) return first == 0xc2 && byte_at(unit, 1) <= 0x9f;
  return (first < 0x20 && first != '\n' && first != '\t') || (first >= 0x7f && first <= 0x9f);
}

std::string escaped_controls(std::string_view text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (std::size_t at = 0; at < text.size();) {
    const std::size_t length = byte_at(text, at) < 0x80 ? 1 : utf8_character_length(text.substr(at));
    const std::string_view unit = text.substr(at, std::max<std::size_t>(length, 1));
    if (is_control(unit)) {
      for (const char c : unit) {
        shown += "\\x";
        shown += kHex[static_cast<unsigned char>(c) >> 4];
        shown += kHex[static_cast<unsigned char>(c) & 0xf];
      }
    } else {
      shown += unit;
    }
    at += unit.size();
  }
  return shown;
}

}  // namespace

void session_log_write(const std::string& text) {
  nimbarest::ClientState& state = nimbarest::client_state();
  if (state.console_output) {
    std::cout << text;
    std::cout.flush();
    std::cout.clear();  // a failed console must not silence later texts
  }
  if (state.log_stream.is_open()) {
    state.log_stream << text;
    state.log_stream.flush();
    state.log_stream.clear();
  }
}

void session_log_write_service_text(const std::string& text) { session_log_write(escaped_controls(text)); }

void ServiceLogPrinter::print(const std::string& piece) {
  held_ += piece;
  const std::size_t complete = whole_utf8_prefix(held_.data(), held_.size());
  session_log_write(escaped_controls(std::string_view(held_).substr(0, complete)));
  held_.erase(0, complete);
}

void ServiceLogPrinter::finish() {
  if (!held_.empty()) session_log_write(escaped_controls(held_));
  held_.clear();
}

void session_log_catalog_message(int index) { session_log_write(MessageCatalog::get_message(index)); }

}  // namespace velquora::cpp_impl

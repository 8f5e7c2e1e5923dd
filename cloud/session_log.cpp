#include "cloud/session_log.h"

#include <iostream>

#include "cloud/service/client_state.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

namespace {

std::string escaped_controls(const std::string& text) {
  static constexpr char kHex[] = "0123456789abcdef";
  std::string shown;
  shown.reserve(text.size());
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    if (byte < 0x20 && c != '\n' && c != '\t') {
      shown += "\\x";
      shown += kHex[byte >> 4];
      shown += kHex[byte & 0xf];
    } else {
      shown += c;
    }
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

void session_log_catalog_message(int index) { session_log_write(MessageCatalog::get_message(index)); }

}  // namespace velquora::cpp_impl

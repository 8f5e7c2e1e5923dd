#include "cloud/session_log.h"

#include <iostream>

#include "cloud/service/client_state.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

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

void session_log_catalog_message(int index) {
  session_log_write(MessageCatalog::get_message(index));
}

}  // namespace velquora::cpp_impl

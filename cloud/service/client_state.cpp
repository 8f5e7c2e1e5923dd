#include "cloud/service/client_state.h"

namespace nimbarest {

namespace {
// Built while the library loads, before any operation can run.
ClientState& state_at_load = client_state();
}  // namespace

// Never freed: a remote solve may still run while the process exits.
ClientState& client_state() {
  static ClientState* const state = new ClientState();
  return *state;
}

std::int32_t remote_timeout_setting() { return client_state().settings.int_settings["remote_timeout"]; }

std::string http_proxy_setting() { return client_state().settings.string_settings["http_proxy"]; }

}  // namespace nimbarest

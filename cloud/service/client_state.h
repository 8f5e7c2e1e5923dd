#pragma once

// The remote client's process-wide record: the settings it works from, what
// the service answered for the current calculation, and where its output
// goes. One remote calculation runs at a time in a process, so it takes no
// lock.

#include <cstdint>
#include <map>
#include <string>

#include "cloud/session_log_file.h"
#include "core/remote_settings.h"

namespace nimbarest {

struct ClientState {
  ClientState() : settings(velquora::cpp_impl::default_calculation_settings()) {}

  velquora::cpp_impl::CalculationSettings settings;
  std::string calc_uid;
  std::string upload_url;
  std::map<std::string, std::string> upload_fields;
  bool console_output = true;
  SessionLogFile log_stream;  // open while a remote operation runs
};

// The one record of the process, built while the library loads and alive
// until exit.
ClientState& client_state();

// "remote_timeout" of the client's settings; an absent entry is created as 0.
std::int32_t remote_timeout_setting();
// "http_proxy" of the client's settings; an absent entry is created empty.
std::string http_proxy_setting();

}  // namespace nimbarest

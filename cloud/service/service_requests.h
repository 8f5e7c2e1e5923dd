#pragma once

// The requests that address one calculation of the service: its status,
// log, result and details, and the stop request. The address is the
// client's "remote_solver_address" followed by the calculation id.

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "cloud/service/stop_signals.h"
#include "cloud/transport/https_transport.h"

namespace nimbarest {

using HeaderFields = std::vector<std::pair<std::string, std::string>>;

// Adds "X-API-KEY" from the environment variable X_API_KEY, read at every
// request and never stored; std::logic_error "api_key_not_set" when it is
// unset or empty, std::runtime_error "invalid_api_key" when it holds a
// control character.
void set_api_key_header(http::request<http::string_body>& message);

// GET of address + id + "/" + suffix with the key and `extra` fields, the
// client's proxy and `timeout`. A 302 is followed once, to its location
// (absolute or relative to the request's address), without the key; any
// other redirect, or a second one, is a failure ("Http result : " and the
// status), never a body taken as the answer. An id that is not valid fails
// before anything is sent. The replies to "status" and "details" may take
// kJsonReplyBodyLimit bytes.
HttpsResponse get_following_redirect(const std::string& calc_uid, const std::string& suffix, std::int32_t timeout,
                                     const HeaderFields& extra = {});

// Up to 3 attempts of get_following_redirect, 100 ms after the first failed
// one and 200 ms after the second; the third failure leaves as it is. An
// invalid id fails at once, and a stop signal ends it with StopRequested.
HttpsResponse get_response_with_retries(const std::string& calc_uid, const std::string& suffix, std::int32_t timeout,
                                        const HeaderFields& extra = {});

inline std::string get_with_retries(const std::string& calc_uid, const std::string& suffix, std::int32_t timeout,
                                    const HeaderFields& extra = {}) {
  return get_response_with_retries(calc_uid, suffix, timeout, extra).body();
}

// Prints the cancel text and sends the stop request (PATCH of address + the
// client's calculation id) once, its reply ignored. It acts on the stop
// signals so far: only a further one cuts it short (StopRequested). Throws
// what the request throws. Never waits for the remote-operation lock: it runs inside a
// remote operation's wait.
void cancel_calculation();

}  // namespace nimbarest

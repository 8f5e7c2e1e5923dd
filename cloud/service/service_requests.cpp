/*
 * Builds and sends the HTTPS requests for one calculation, addressed by the client's
 * "remote_solver_address" setting plus the calculation id. Every GET goes through
 * get_following_redirect, which get_response_with_retries wraps with up to three attempts and the
 * stop-signal checks. The API key is read from the environment for each request.
 * cancel_calculation builds its own PATCH request and shares only the key, proxy and address
 * helpers.
 */
#include "cloud/service/service_requests.h"

#include <cstdlib>
#include <stdexcept>

#include "cloud/service/calculation_id.h"
#include "cloud/service/client_state.h"
#include "cloud/service/json_reply.h"
#include "cloud/session_log.h"
#include "cloud/transport/redirect_location.h"
#include "core/catalog_ids.h"

namespace nimbarest {

namespace {

std::string service_address() { return client_state().settings.string_settings["remote_solver_address"]; }

// The status and the details are JSON replies; the result and the log may
// be large.
HttpsRequest get_request(const std::string& suffix, std::int32_t timeout, const HeaderFields& extra) {
  HttpsRequest request;
  // 11 is HTTP/1.1 in Beast's version numbering.
  request.message.version(11);
  for (const auto& [name, value] : extra) request.message.set(name, value);
  request.timeout = timeout;
  request.proxy = http_proxy_setting();
  if (suffix == "status" || suffix == "details") request.body_limit = kJsonReplyBodyLimit;
  return request;
}

// A key read with its line end, say, would add header lines of its own.
bool holds_control_characters(const std::string& key) {
  for (const char c : key) {
    // DEL is caught too, alongside every C0 byte such as CR and LF.
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) return true;
  }
  return false;
}

[[noreturn]] void throw_status(unsigned status) { throw std::runtime_error("Http result : " + std::to_string(status)); }

bool is_redirect(unsigned status) { return status >= 300 && status <= 399; }

}  // namespace

void set_api_key_header(http::request<http::string_body>& message) {
  const char* key = std::getenv("X_API_KEY");
  // An unset key is a std::logic_error and a malformed one a std::runtime_error, so callers can
  // tell the two apart by type.
  if (key == nullptr || *key == '\0') throw std::logic_error("api_key_not_set");
  if (holds_control_characters(key)) throw std::runtime_error("invalid_api_key");
  message.set("X-API-KEY", key);
}

HttpsResponse get_following_redirect(const std::string& calc_uid, const std::string& suffix, std::int32_t timeout,
                                     const HeaderFields& extra) {
  check_calculation_id(calc_uid);
  HttpsRequest request = get_request(suffix, timeout, extra);
  set_api_key_header(request.message);
  // No separator is added before the id, so any trailing slash must come from the setting.
  const std::string address = service_address() + calc_uid + "/" + suffix;
  HttpsResponse response = https_get(request, address);
  if (response.result_int() == 302) {
    const auto location = response.find(http::field::location);
    if (location == response.end()) throw_status(302);
    // The redirected request gets the `extra` fields but no X-API-KEY, so the key is not sent to
    // the location's host.
    HttpsRequest redirected = get_request(suffix, timeout, extra);
    response = https_get(redirected, resolve_location(address, std::string(location->value())));
  }
  // A 302 returned by the followed location also lands here, so only one redirect is ever taken.
  if (is_redirect(response.result_int())) throw_status(response.result_int());
  return response;
}

HttpsResponse get_response_with_retries(const std::string& calc_uid, const std::string& suffix, std::int32_t timeout,
                                        const HeaderFields& extra) {
  // Checked before the loop, so an invalid id throws once instead of being retried three times.
  check_calculation_id(calc_uid);
  for (int attempt = 1;; ++attempt) {
    try {
      return get_following_redirect(calc_uid, suffix, timeout, extra);
    } catch (const StopRequested&) {
      throw;
    } catch (const std::exception&) {
      if (attempt == 3) throw;
    }
    // The pause grows with the attempt number: 100 ms after attempt 1, 200 ms after attempt 2.
    sleep_unless_stopped(100L * attempt);
    throw_if_stop_pending();
  }
}

void cancel_calculation() {
  // Marks the signals so far as handled, so the one that led here does not cut short the cancel
  // request itself.
  acknowledge_stop_signals();
  velquora::cpp_impl::session_log_catalog_message(velquora::cpp_impl::kCancelCalculationMessage);
  const std::string& calc_uid = client_state().calc_uid;
  check_calculation_id(calc_uid);
  HttpsRequest request;
  request.message.method(http::verb::patch);
  request.message.version(11);
  set_api_key_header(request.message);
  request.timeout = remote_timeout_setting();
  request.proxy = http_proxy_setting();
  https_request(request, service_address() + calc_uid, request.proxy);
}

}  // namespace nimbarest

/*
 * Runs the start of a remote calculation. A Client locks out other remote operations, loads its
 * settings into the process-wide client state, posts the calculation request, stores the id,
 * upload address and form fields from the reply, then uploads the start and model files. The lock
 * is taken before the state is written. Each file moves out of the client as its upload begins.
 * Stop signals are checked before the request goes out and again after its reply is stored.
 */
#include "cloud/service/client.h"

#include <pthread.h>

#include <cstdlib>
#include <new>
#include <stdexcept>

#include "cloud/service/calculation_id.h"
#include "cloud/service/calculation_reply.h"
#include "cloud/service/calculation_request.h"
#include "cloud/service/client_state.h"
#include "cloud/service/json_reply.h"
#include "cloud/service/service_requests.h"
#include "cloud/service/stop_signals.h"
#include "cloud/session_log.h"
#include "cloud/simple_progress_reporter.h"
#include "cloud/transport/https_transport.h"
#include "cloud/transport/multipart_upload.h"
#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "core/utilities.h"

namespace nimbarest {

using velquora::cpp_impl::CalculationSettings;
using velquora::cpp_impl::TemporaryPath;

namespace {

using velquora::cpp_impl::MessageCatalog;
using velquora::cpp_impl::session_log_catalog_message;
using velquora::cpp_impl::session_log_write;
namespace ids = velquora::cpp_impl;

// A function-local static, so the mutex exists at its first use whatever the order of static
// initialization.
std::mutex& remote_operation_mutex() {
  static std::mutex mutex;
  return mutex;
}

// A child forked while another thread runs a remote operation would wait
// for that thread, which it does not have, forever: it gets a fresh lock.
void fresh_lock_in_child() { new (&remote_operation_mutex()) std::mutex(); }
// Registers the child handler once, while the library loads; the boolean only makes the call
// happen at that time.
const bool lock_fork_safe = pthread_atfork(nullptr, nullptr, fresh_lock_in_child) == 0;

void open_log_stream(ClientState& state) {
  // Closing and clearing first lets a new client reuse the stream an earlier client left, and an
  // absent or empty log_file leaves it closed.
  if (state.log_stream.is_open()) state.log_stream.close();
  state.log_stream.clear();
  const auto log_file = state.settings.string_settings.find("log_file");
  if (log_file != state.settings.string_settings.end() && !log_file->second.empty()) {
    state.log_stream.open(log_file->second, std::ios::out | std::ios::app);
    // Clearing after open leaves no failure bit, so a file that would not open is just a closed
    // stream.
    state.log_stream.clear();
  }
}

void set_up_state(const CalculationSettings& settings) {
  ClientState& state = client_state();
  // The address check skips assigning the settings to themselves when the caller passes
  // client_state().settings.
  if (&settings != &state.settings) state.settings = settings;
  state.calc_uid.clear();
  state.upload_url.clear();
  state.upload_fields.clear();
  const auto console = state.settings.bool_settings.find("log_to_console");
  state.console_output = console == state.settings.bool_settings.end() || console->second;
  open_log_stream(state);
  // Applied after the copy, so the variable overrides any address in the settings.
  if (const char* test_address = std::getenv("NIMBAREST_TEST_SERVER_ADDRESS")) {
    state.settings.string_settings["remote_solver_address"] = test_address;
    session_log_write(std::string("Set test server address to ") + test_address + "\n");
  }
}

std::string cannot_start_text(const std::exception& failure) {
  const std::string text = failure.what();
  // An exception with an empty text gives the general server-access message instead of an empty
  // detail.
  if (text.empty()) return MessageCatalog::get_message(ids::kServerAccessMessage);
  return ids::format_string(MessageCatalog::get_message(ids::kCannotStartCalculationMessage), text.c_str());
}

std::string post_calculation_request() {
  ClientState& state = client_state();
  HttpsRequest request;
  request.timeout = remote_timeout_setting();
  request.proxy = http_proxy_setting();
  request.body_limit = kJsonReplyBodyLimit;
  request.message.method(http::verb::post);
  request.message.version(11);
  set_api_key_header(request.message);
  request.message.set(http::field::content_type, "application/json");
  request.message.body() = calculation_request_body(state.settings);
  throw_if_stop_pending();
  // Once sent, the reply may name a calculation made for it: it is read,
  // so that a stop reaches that calculation rather than orphaning it.
  const StopDeferral deferral;
  return https_request(request, state.settings.string_settings["remote_solver_address"], request.proxy).body();
}

// A request that may have reached the service is never sent again, not
// even after an empty reply: a second calculation could be charged.
std::string send_calculation_request() {
  // Pauses grow by 100 ms: 100 after the first unsent failure and 200 after the second, and the
  // third throws.
  long pause_ms = 100;
  for (int attempt = 1;; ++attempt) {
    try {
      return post_calculation_request();
    } catch (const RequestNotSent& failure) {
      if (attempt == 3) throw std::runtime_error(cannot_start_text(failure));
      velquora::cpp_impl::sleep_milliseconds(pause_ms);
    }
    pause_ms += 100;
  }
}

void upload(std::unique_ptr<TemporaryPath> file, bool gzip, int prepare_label, int send_label,
            std::int64_t interval_ms) {
  const auto print = [](const char* text) { session_log_write(text); };
  using Reporter = velquora::SimpleProgressReporter<decltype(print)>;
  Reporter prepare(print, file_size(file->path()), MessageCatalog::get_message(prepare_label), interval_ms);
  Reporter send(print, 0, MessageCatalog::get_message(send_label), interval_ms);
  upload_file(std::move(file), gzip, &prepare, send);
}

}  // namespace

RemoteOperationLock::RemoteOperationLock() : lock_(remote_operation_mutex()) {}

Client::Client(std::unique_ptr<TemporaryPath> model_file, const CalculationSettings& settings,
               std::unique_ptr<TemporaryPath> start_file, RemoteOperationLock lock)
    : lock_(std::move(lock)), model_file_(std::move(model_file)), start_file_(std::move(start_file)) {
  // Runs after lock_ is built, since members are initialized in declaration order and lock_ is
  // declared first.
  set_up_state(settings);
}

Client::Client(const CalculationSettings& settings, RemoteOperationLock lock)
    : Client(nullptr, settings, nullptr, std::move(lock)) {}

Client::~Client() { client_state().log_stream.close(); }

void Client::init_calculation() {
  CalculationReply reply = parse_calculation_reply(send_calculation_request());
  // Checked before the id is stored, so a refused id leaves calc_uid empty, as set_up_state left
  // it.
  check_calculation_id(reply.calc_uid);
  ClientState& state = client_state();
  state.calc_uid = reply.calc_uid;
  state.upload_url = reply.url;
  state.upload_fields = std::move(reply.upload_fields);

  session_log_catalog_message(ids::kRequestSucceededMessage);
  session_log_write("UID: " + state.calc_uid + "\n");
  // A stop that came while the reply was read: nothing is uploaded.
  throw_if_stop_pending();
  session_log_catalog_message(ids::kUploadStartMessage);
  // With a log file open, progress is reported every second; with console output alone, every
  // tenth of a second.
  const std::int64_t interval_ms = state.log_stream.is_open() ? 1000 : 100;
  // The start file goes first, uncompressed; moving each pointer leaves the member null, so a
  // second call uploads nothing.
  if (start_file_) {
    upload(std::move(start_file_), false, ids::kPrepareStartFileMessage, ids::kSendStartFileMessage, interval_ms);
  }
  if (model_file_) {
    upload(std::move(model_file_), true, ids::kPrepareModelMessage, ids::kSendModelMessage, interval_ms);
  }
}

CalculationSettings settings_for_calculation_id() {
  CalculationSettings settings = velquora::cpp_impl::default_calculation_settings();
  // Only the proxy comes from the environment; every other setting stays at its default.
  if (const char* proxy = std::getenv("VELQUORA_HTTP_PROXY")) settings.string_settings["http_proxy"] = proxy;
  return settings;
}

}  // namespace nimbarest

#include "solving/remote_wait.h"

#include <chrono>
#include <exception>
#include <stdexcept>

#include <boost/system/system_error.hpp>

#include "cloud/remote_error.h"
#include "cloud/service/calculation_log.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/client_state.h"
#include "cloud/service/result_download.h"
#include "cloud/service/service_requests.h"
#include "cloud/service/stop_signals.h"
#include "cloud/session_log.h"
#include "cloud/transport/reply_error.h"
#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"

namespace velquora::cpp_impl {

namespace {

constexpr long kPollPauseMilliseconds = 3000;

// Sends the stop request for the first signal; true once a second one came.
bool handle_stop_signals(bool& stop_sent) {
  if (nimbarest::stop_signals_received() > 0 && !stop_sent) {
    stop_sent = true;
    send_stop_request();
  }
  return nimbarest::stop_signals_received() > 1;
}

class CalculationWait {
 public:
  // One poll; true when the calculation has ended. Throws what the status
  // and log requests throw.
  bool poll(nimbarest::RemoteResultData& data) {
    nimbarest::CalculationStatus status;
    status.parse(nimbarest::get_with_retries(nimbarest::client_state().calc_uid, "status", timeout_));
    data.state_text = status.state_text();
    print_progress(status.code);
    const bool ended =
        status.code == nimbarest::kStateError || (status.code == nimbarest::kStateDone && status.log_full);
    if (ended) {
      print_last_log_part();
      if (status.code == nimbarest::kStateError) session_log_write_service_text(data.state_text);
      return true;
    }
    failing_ = false;
    started_ = true;
    previous_state_ = status.code;
    return false;
  }

  // A failed poll: rethrows once the failures have lasted longer than the
  // wait's time-out.
  void poll_failed() {
    const auto now = std::chrono::system_clock::now();
    if (!failing_) {
      failing_ = true;
      fail_start_ = now;
      return;
    }
    const auto elapsed_ms = std::chrono::duration_cast<std::chrono::milliseconds>(now - fail_start_).count();
    if (elapsed_ms / 1000.0 > timeout_) {
      session_log_catalog_message(kWaitTimedOutMessage);
      throw;
    }
  }

  std::int32_t timeout() const { return timeout_; }

 private:
  // The result is ready whatever happens to the log: a failed read of its
  // last part is only a warning.
  void print_last_log_part() {
    try {
      log_printer_.print(nimbarest::read_new_log_part(log_length_));
      log_printer_.finish();
    } catch (const nimbarest::StopRequested&) {
      throw;
    } catch (const std::exception& failure) {
      session_log_write("\n" + std::string(MessageCatalog::get_message(kWarningPrefixMessage)) +
                        format_string(MessageCatalog::get_message(kRemoteLogMessage), failure.what()));
    }
  }

  void print_progress(int state) {
    if (!started_) {
      session_log_catalog_message(kWaitingStartMessage);
    } else if (state == nimbarest::kStateQueued) {
      session_log_write(" .");
    } else if (state == nimbarest::kStateCalculating) {
      if (previous_state_ == nimbarest::kStateQueued) session_log_write("\n\n");
      log_printer_.print(nimbarest::read_new_log_part(log_length_));
    }
  }

  std::uint64_t log_length_ = 0;
  ServiceLogPrinter log_printer_;
  int previous_state_ = 0;
  bool started_ = false;
  bool failing_ = false;
  std::chrono::system_clock::time_point fail_start_;
  const std::int32_t timeout_ = nimbarest::remote_timeout_setting();
};

}  // namespace

void send_stop_request() {
  try {
    nimbarest::cancel_calculation();
  } catch (const nimbarest::StopRequested&) {
    // A further signal: the caller ends at once.
  } catch (const std::exception& failure) {
    std::string ignored_state;
    report_remote_error(failure.what(), ignored_state);
  }
}

namespace {

nimbarest::RemoteResultData wait_and_download() {
  CalculationWait wait;
  nimbarest::RemoteResultData data;
  data.solution.write_zeroes = true;
  bool stop_sent = false;
  bool pause = true;
  for (bool ended = false; !ended;) {
    if (pause) nimbarest::sleep_unless_stopped(kPollPauseMilliseconds);
    if (handle_stop_signals(stop_sent)) return nimbarest::RemoteResultData();
    pause = true;
    try {
      ended = wait.poll(data);
    } catch (const nimbarest::StopRequested&) {
      pause = false;  // the stop request goes out at once
    } catch (const std::exception&) {
      wait.poll_failed();
    }
  }
  if (data.state_text != "done") {
    nimbarest::RemoteResultData failed;
    failed.state_text = data.state_text;
    return failed;
  }
  nimbarest::download_result(data, nimbarest::client_state().calc_uid, wait.timeout());
  return data;
}

}  // namespace

nimbarest::RemoteResultData wait_for_calculation() {
  try {
    return wait_and_download();
  } catch (const boost::system::system_error& failure) {
    // The service answered, not as it must: no network failure.
    if (failure.code().category() != nimbarest::reply_error_category()) throw;
    throw std::runtime_error(failure.what());
  }
}

}  // namespace velquora::cpp_impl

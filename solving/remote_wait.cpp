#include "solving/remote_wait.h"

#include <signal.h>
#include <time.h>

#include <cerrno>
#include <chrono>
#include <exception>

#include "cloud/service/calculation_log.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/client_state.h"
#include "cloud/remote_error.h"
#include "cloud/service/result_download.h"
#include "cloud/service/service_requests.h"
#include "cloud/session_log.h"
#include "core/catalog_ids.h"

namespace velquora::cpp_impl {

namespace {

constexpr time_t kPollPauseSeconds = 3;

// Whether a disposition is a function of the caller's rather than the
// default action or ignoring.
bool is_handler(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// Interrupt and quit go to the counting handler while the wait runs. A
// handler of the caller's that was in place gets the first stop signal once
// the wait has ended (so an interpreter can raise its interrupt after the
// calculation was stopped); the default action is not taken, it would end
// the process.
class StopSignalScope {
 public:
  StopSignalScope() {
    nimbarest::reset_stop_signals();
    struct sigaction action {};
    action.sa_handler = nimbarest::on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(SIGINT, &action, &previous_interrupt_);
    sigaction(SIGQUIT, &action, &previous_quit_);
  }
  ~StopSignalScope() {
    sigaction(SIGINT, &previous_interrupt_, nullptr);
    sigaction(SIGQUIT, &previous_quit_, nullptr);
    const int signal_number = nimbarest::first_stop_signal_received();
    if (signal_number != 0 && is_handler(signal_number == SIGINT ? previous_interrupt_ : previous_quit_))
      raise(signal_number);
  }
  StopSignalScope(const StopSignalScope&) = delete;
  StopSignalScope& operator=(const StopSignalScope&) = delete;

 private:
  struct sigaction previous_interrupt_ {};
  struct sigaction previous_quit_ {};
};

// Sleeps the pause between polls; a stop signal cuts it short.
void pause_before_poll() {
  timespec remaining{kPollPauseSeconds, 0};
  const int signals = nimbarest::stop_signals_received();
  while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    if (nimbarest::stop_signals_received() != signals) return;
  }
}

// Sends the stop request for the first signal; true once a second one came.
bool handle_stop_signals(bool& stop_sent) {
  const int signals = nimbarest::stop_signals_received();
  if (signals > 0 && !stop_sent) {
    stop_sent = true;
    try {
      nimbarest::cancel_calculation();
    } catch (const std::exception& failure) {
      std::string ignored_state;
      report_remote_error(failure.what(), ignored_state);
    }
  }
  return signals > 1;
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
      session_log_write_service_text(nimbarest::read_new_log_part(log_length_));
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
  void print_progress(int state) {
    if (!started_) {
      session_log_catalog_message(kWaitingStartMessage);
    } else if (state == nimbarest::kStateQueued) {
      session_log_write(" .");
    } else if (state == nimbarest::kStateCalculating) {
      if (previous_state_ == nimbarest::kStateQueued) session_log_write("\n\n");
      session_log_write_service_text(nimbarest::read_new_log_part(log_length_));
    }
  }

  std::uint64_t log_length_ = 0;
  int previous_state_ = 0;
  bool started_ = false;
  bool failing_ = false;
  std::chrono::system_clock::time_point fail_start_;
  const std::int32_t timeout_ = nimbarest::remote_timeout_setting();
};

}  // namespace

nimbarest::RemoteResultData wait_for_calculation() {
  StopSignalScope signals;
  CalculationWait wait;
  nimbarest::RemoteResultData data;
  data.solution.write_zeroes = true;
  bool stop_sent = false;
  for (bool ended = false; !ended;) {
    pause_before_poll();
    if (handle_stop_signals(stop_sent)) return nimbarest::RemoteResultData();
    try {
      ended = wait.poll(data);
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

}  // namespace velquora::cpp_impl

#include "cloud/service/stop_signals.h"

#include <pthread.h>
#include <signal.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>

namespace nimbarest {

namespace {

static_assert(std::atomic<int>::is_always_lock_free, "the handler must not take a lock");
static_assert(std::atomic<bool>::is_always_lock_free, "the fork handler must not take a lock");

std::atomic<int> received{0};
std::atomic<int> first_received{0};
std::atomic<int> acted_upon{0};
// Signals that stop no request yet (1 while a StopDeferral exists).
std::atomic<int> deferred{0};

// The dispositions a scope replaced, kept where a forked child finds them
// (the scope itself lives on a thread the child does not have).
struct Disposition {
  int signal_number;
  struct sigaction before {};
  std::atomic<bool> replaced{false};
};
Disposition dispositions[] = {{SIGINT}, {SIGQUIT}};

constexpr long kSliceMilliseconds = 50;

// Whether a disposition is a function rather than the default action or
// ignoring.
bool is_handler(const struct sigaction& action) {
  if ((action.sa_flags & SA_SIGINFO) != 0) return action.sa_sigaction != nullptr;
  return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

// One another thread installed meanwhile is left in force.
void restore_dispositions() {
  for (Disposition& disposition : dispositions) {
    if (!disposition.replaced.load()) continue;
    struct sigaction now {};
    sigaction(disposition.signal_number, nullptr, &now);
    if (now.sa_handler == on_stop_signal) sigaction(disposition.signal_number, &disposition.before, nullptr);
    disposition.replaced = false;
  }
}

void reset_in_child() {
  restore_dispositions();
  reset_stop_signals();
  deferred = 0;
}
const bool child_reset = pthread_atfork(nullptr, nullptr, reset_in_child) == 0;

}  // namespace

void on_stop_signal(int signal_number) {
  int none = 0;
  first_received.compare_exchange_strong(none, signal_number);
  received.fetch_add(1);
}

int stop_signals_received() { return received.load(); }

int first_stop_signal_received() { return first_received.load(); }

void reset_stop_signals() {
  received = 0;
  first_received = 0;
  acted_upon = 0;
}

void acknowledge_stop_signals() { acted_upon = received.load(); }

bool stop_pending() { return received.load() > acted_upon.load() + deferred.load(); }

void throw_if_stop_pending() {
  if (stop_pending()) throw StopRequested();
}

void sleep_unless_stopped(long milliseconds) {
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(milliseconds);
  while (!stop_pending()) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(end - std::chrono::steady_clock::now()).count();
    if (left <= 0) return;
    const long slice = std::min<long>(left, kSliceMilliseconds);
    const timespec pause{0, slice * 1000000L};
    nanosleep(&pause, nullptr);
  }
}

StopDeferral::StopDeferral() { deferred = 1; }

StopDeferral::~StopDeferral() { deferred = 0; }

StopSignalRelay::~StopSignalRelay() {
  if (signal_number_ == 0) return;
  struct sigaction now {};
  sigaction(signal_number_, nullptr, &now);
  if (is_handler(now)) kill(getpid(), signal_number_);
}

StopSignalScope::StopSignalScope(StopSignalRelay& relay) : relay_(relay) {
  reset_stop_signals();
  struct sigaction action {};
  action.sa_handler = on_stop_signal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (Disposition& disposition : dispositions) {
    sigaction(disposition.signal_number, nullptr, &disposition.before);
    if (disposition.before.sa_handler == SIG_IGN) continue;
    // Set before the handler goes in: a child forked from here on restores.
    disposition.replaced = true;
    sigaction(disposition.signal_number, &action, nullptr);
  }
}

StopSignalScope::~StopSignalScope() {
  restore_dispositions();
  relay_.signal_number_ = first_received.load();
  reset_stop_signals();
}

}  // namespace nimbarest

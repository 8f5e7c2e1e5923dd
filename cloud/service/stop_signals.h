#pragma once

// Interrupt and quit during a remote operation. The handler only counts, so
// it stays async-signal-safe; the operation's own code acts on the count:
// the I/O of a request gives up within a short slice once a signal comes
// that nobody has acted upon yet, pauses end early, and the waiting code
// sends the stop request. Signals reach any thread, so nothing relies on
// interrupting the operation's system calls.

#include <stdexcept>

namespace nimbarest {

// A request or pause cut short by a stop signal; never retried.
class StopRequested : public std::runtime_error {
 public:
  StopRequested() : std::runtime_error("the operation was stopped by a signal") {}
};

// The handler for SIGINT and SIGQUIT.
void on_stop_signal(int signal_number);
// Signals counted since the last reset.
int stop_signals_received();
// The number of the first of them; 0 when none came.
int first_stop_signal_received();
void reset_stop_signals();

// The signals so far are being acted upon: only a further one stops a
// request (the stop request itself gives way to a second signal).
void acknowledge_stop_signals();
// A signal came that nobody has acted upon.
bool stop_pending();
void throw_if_stop_pending();

// While one exists the first signal no longer stops a request, only a
// further one does: the reply to a request that may have made a calculation
// is read (within its time-out), so that the stop can reach what it made.
class StopDeferral {
 public:
  StopDeferral();
  ~StopDeferral();
  StopDeferral(const StopDeferral&) = delete;
  StopDeferral& operator=(const StopDeferral&) = delete;
};

// Sleeps `milliseconds`, ending early once a stop is pending.
void sleep_unless_stopped(long milliseconds);

// Hands the first stop signal of a scope on to the caller once the
// operation has cleaned up, so an interpreter can raise its interrupt then:
// sent to the process (a thread that blocks it, as workers do, does not
// lose it) when a handler is in force; the default action is not taken, it
// would end the process. Held before all the operation removes, so that it
// acts last.
class StopSignalRelay {
 public:
  StopSignalRelay() = default;
  ~StopSignalRelay();
  StopSignalRelay(const StopSignalRelay&) = delete;
  StopSignalRelay& operator=(const StopSignalRelay&) = delete;

 private:
  friend class StopSignalScope;
  int signal_number_ = 0;
};

// Interrupt and quit go to the counting handler while one exists (one
// remote operation at a time, so never two), except one the process ignores
// (a background job): it stays ignored. When the scope goes, the
// dispositions before it come back, unless another thread installed one of
// its own meanwhile, which stays; the count ends with it, its first signal
// left to `relay`. A child forked meanwhile starts with those dispositions
// and no count.
class StopSignalScope {
 public:
  explicit StopSignalScope(StopSignalRelay& relay);
  ~StopSignalScope();
  StopSignalScope(const StopSignalScope&) = delete;
  StopSignalScope& operator=(const StopSignalScope&) = delete;

 private:
  StopSignalRelay& relay_;
};

}  // namespace nimbarest

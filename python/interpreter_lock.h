#pragma once

// Library calls that may take long (files, solves, the remote service) run
// without the interpreter lock, so other Python threads go on meanwhile.
//
// CPython ends a thread that asks for the lock back while the interpreter
// finalises (a daemon thread still inside the library at exit) with
// pthread_exit, whose unwinding would reach noexcept frames (a destructor,
// the library's boundaries) and abort the process. The unwinding is caught
// where the lock was asked for and never rethrown: the thread parks in the
// handler, never returns into Python, and waits, holding whatever it holds,
// for the exiting process to end it.

#include <cxxabi.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <pybind11/pybind11.h>

namespace velquorapy {

namespace detail {

// The threads between giving the lock up and taking it back; changed only
// with the lock held.
inline int threads_unlocked = 0;

// For good. The thread takes no signal meanwhile: they go to the threads
// still running.
[[noreturn]] inline void park() {
  sigset_t all;
  sigfillset(&all);
  pthread_sigmask(SIG_BLOCK, &all, nullptr);
  for (;;) pause();
}

}  // namespace detail

// Gives the lock up for its lifetime; the lock is back before anything after
// it runs (a result's conversion, an exception's propagation).
class Unlocked {
 public:
  Unlocked() {
    ++detail::threads_unlocked;
    state_ = PyEval_SaveThread();
  }
  ~Unlocked() {
    try {
      PyEval_RestoreThread(state_);
    } catch (abi::__forced_unwind&) {
      detail::park();
    }
    --detail::threads_unlocked;
  }
  Unlocked(const Unlocked&) = delete;
  Unlocked& operator=(const Unlocked&) = delete;

 private:
  PyThreadState* state_;
};

// Holds the lock for its lifetime, whether the thread held it before or not:
// the library logs on the thread of the model operation, which may run
// without it.
class Locked {
 public:
  Locked() {
    try {
      state_ = PyGILState_Ensure();
    } catch (abi::__forced_unwind&) {
      detail::park();
    }
  }
  ~Locked() { PyGILState_Release(state_); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  PyGILState_STATE state_;
};

// Runs op with the lock released. Log messages of the call reach Python
// through the log bridge, which takes the lock for each one.
template <class Op>
auto released(Op op) {
  Unlocked unlocked;
  return op();
}

// Whether some thread runs library code without the lock (the caller holds
// it): only then can a library call wait for another thread's work.
inline bool library_busy_unlocked() { return detail::threads_unlocked > 0; }

// A Ctrl-C that stopped a remote calculation reaches the interpreter's
// handler only when the wait has ended; its KeyboardInterrupt is raised by
// the call itself, after the library has cleaned up.
inline void raise_pending_interrupt() {
  if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

}  // namespace velquorapy

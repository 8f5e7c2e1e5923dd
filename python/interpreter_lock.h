#pragma once

// Library calls that may take long (files, solves, the remote service) run
// without the interpreter lock, so other Python threads go on meanwhile.

#include <pybind11/pybind11.h>

namespace velquorapy {

// Runs op with the lock released; the lock is back before the result is
// converted or an exception propagates. Log messages of the call reach
// Python through the log bridge, which takes the lock for each one.
template <class Op>
auto released(Op op) {
  pybind11::gil_scoped_release unlocked;
  return op();
}

// A Ctrl-C that stopped a remote calculation reaches the interpreter's
// handler only when the wait has ended; its KeyboardInterrupt is raised by
// the call itself, after the library has cleaned up.
inline void raise_pending_interrupt() {
  if (PyErr_CheckSignals() != 0) throw pybind11::error_already_set();
}

}  // namespace velquorapy

#pragma once

// Threads the library keeps for work it spreads over processors. Starting a
// thread costs far more than waking one that waits (up to half a millisecond
// here, against file reads of a few milliseconds), so threads started once
// stay for later work. A process forked from this one starts its own.

#include <functional>
#include <memory>

namespace velquora::cpp_impl {

// Runs `task` on up to `threads` of the pool's threads at once, each calling
// it once, beside the caller. Threads the pool lacks are started, up to one
// per processor in all; when none can be had, fewer run it, perhaps none: the
// task must also get done without them. The task must not throw. The
// destructor withdraws the task from threads that have not taken it yet and
// waits for those running it, so the task must make them return.
class PooledWork {
 public:
  PooledWork(std::function<void()> task, unsigned threads);
  ~PooledWork();
  PooledWork(const PooledWork&) = delete;
  PooledWork& operator=(const PooledWork&) = delete;

  struct Posting;  // the pool's record of the work

 private:
  std::unique_ptr<Posting> posting_;
  bool posted_ = false;
};

}  // namespace velquora::cpp_impl

#pragma once

// Runs a piece of a test in a forked child, so that what would crash or
// swell the test program is seen from outside: how the child ended, and how
// far its resident size grew beyond what it shared with the parent at the
// fork.

#include <pthread.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <functional>
#include <string>

namespace velquora_test {

struct ChildEnd {
  bool exited = false;  // by _exit, not by a signal
  int code = -1;        // the body's result when it exited
  int signal = 0;       // the signal that ended it otherwise
  long peak_growth_kb = -1;

  std::string describe() const {
    return exited ? "exited with " + std::to_string(code) : "killed by signal " + std::to_string(signal);
  }
};

namespace child_detail {

inline long peak_kb() {
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  return usage.ru_maxrss;
}

struct ThreadBody {
  const std::function<int()>* body;
  int code;
};

inline void* run_thread_body(void* argument) {
  auto* thread = static_cast<ThreadBody*>(argument);
  thread->code = (*thread->body)();
  return nullptr;
}

// The body's result, run on a new thread with a stack of `stack_bytes`.
inline int run_on_thread(const std::function<int()>& body, std::size_t stack_bytes) {
  pthread_attr_t attributes;
  pthread_attr_init(&attributes);
  pthread_attr_setstacksize(&attributes, stack_bytes);
  ThreadBody thread{&body, -1};
  pthread_t id;
  const bool started = pthread_create(&id, &attributes, run_thread_body, &thread) == 0;
  pthread_attr_destroy(&attributes);
  if (!started) return 125;
  pthread_join(id, nullptr);
  return thread.code;
}

}  // namespace child_detail

// Runs `body` in a child process (on a thread with a stack of `stack_bytes`
// when that is not 0) and waits for the child's end. The body's result
// becomes the child's exit code; nothing of the child is torn down.
inline ChildEnd run_in_child(const std::function<int()>& body, std::size_t stack_bytes = 0) {
  int pipe_ends[2];
  ChildEnd end;
  if (pipe(pipe_ends) != 0) return end;
  const pid_t child = fork();
  if (child == 0) {
    close(pipe_ends[0]);
    const long at_fork = child_detail::peak_kb();
    const int code = stack_bytes == 0 ? body() : child_detail::run_on_thread(body, stack_bytes);
    const long growth = child_detail::peak_kb() - at_fork;
    if (write(pipe_ends[1], &growth, sizeof growth) != static_cast<ssize_t>(sizeof growth)) _exit(126);
    _exit(code);
  }
  close(pipe_ends[1]);
  if (child < 0) {
    close(pipe_ends[0]);
    return end;
  }
  long growth = -1;
  if (read(pipe_ends[0], &growth, sizeof growth) == static_cast<ssize_t>(sizeof growth)) end.peak_growth_kb = growth;
  close(pipe_ends[0]);
  int status = 0;
  waitpid(child, &status, 0);
  end.exited = WIFEXITED(status);
  end.code = end.exited ? WEXITSTATUS(status) : -1;
  end.signal = WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  return end;
}

}  // namespace velquora_test

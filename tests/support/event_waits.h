#pragma once

// Waiting for another process without polling: the kernel wakes the waiter
// when a file in a folder changes (inotify) or when a child process ends
// (a process descriptor).

#include <poll.h>
#include <sys/inotify.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <system_error>

namespace velquora_test {

namespace event_detail {

struct Descriptor {
  int fd;
  ~Descriptor() {
    if (fd >= 0) close(fd);
  }
};

// Waits for the descriptor to become readable until the deadline; false
// when the deadline came first.
inline bool readable_before(int fd, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now()).count();
    if (left <= 0) return false;
    pollfd ready{fd, POLLIN, 0};
    const int count = poll(&ready, 1, static_cast<int>(left));
    if (count > 0) return true;
    if (count < 0 && errno != EINTR) throw std::system_error(errno, std::generic_category(), "poll");
  }
}

}  // namespace event_detail

// Waits until condition() holds, testing it again on every change of a file
// in `folder`; false after `bound`, which only a failed test reaches.
inline bool wait_for_change_until(const std::string& folder, const std::function<bool()>& condition,
                                  std::chrono::seconds bound) {
  const event_detail::Descriptor events{inotify_init1(IN_NONBLOCK | IN_CLOEXEC)};
  if (events.fd < 0) throw std::system_error(errno, std::generic_category(), "inotify_init1");
  // Watching before the first test: a change between the two still wakes.
  if (inotify_add_watch(events.fd, folder.c_str(), IN_MODIFY | IN_MOVED_TO | IN_CREATE) < 0)
    throw std::system_error(errno, std::generic_category(), "inotify_add_watch " + folder);
  const auto deadline = std::chrono::steady_clock::now() + bound;
  while (!condition()) {
    if (!event_detail::readable_before(events.fd, deadline)) return false;
    char drained[4096];
    while (read(events.fd, drained, sizeof drained) > 0) {
    }
  }
  return true;
}

// The wait status of the child once it has ended; none when it is still
// running after `limit` (it is left so).
inline std::optional<int> wait_for_process_end(pid_t child, std::chrono::milliseconds limit) {
  const event_detail::Descriptor process{static_cast<int>(syscall(SYS_pidfd_open, child, 0))};
  if (process.fd < 0) throw std::system_error(errno, std::generic_category(), "pidfd_open");
  // The descriptor becomes readable when the child ends, also when it had
  // ended before.
  if (!event_detail::readable_before(process.fd, std::chrono::steady_clock::now() + limit)) return std::nullopt;
  int status = 0;
  if (waitpid(child, &status, 0) != child) return std::nullopt;
  return status;
}

}  // namespace velquora_test

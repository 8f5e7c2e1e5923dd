/*
 * Provides a thread sleep that resumes after signals and an in-place trim of a given character set
 * from both ends of a string.
 */
#include "core/utilities.h"

#include <cerrno>
#include <ctime>

namespace velquora::cpp_impl {

void sleep_milliseconds(long milliseconds) {
  if (milliseconds <= 0) return;
  // 1500 ms becomes {1 s, 500000000 ns}; after EINTR the loop waits again for the remaining time.
  timespec wait{static_cast<time_t>(milliseconds / 1000), static_cast<long>(milliseconds % 1000) * 1000000L};
  timespec remaining{};
  while (nanosleep(&wait, &remaining) != 0 && errno == EINTR) wait = remaining;
}

void trim(std::string& text, const std::string& set) {
  if (text.empty() || set.empty()) return;
  const std::size_t last = text.find_last_not_of(set);
  // No character outside the set means the whole text is removed.
  if (last == std::string::npos) {
    text.clear();
    return;
  }
  text.erase(last + 1);
  text.erase(0, text.find_first_not_of(set));
}

}  // namespace velquora::cpp_impl

#pragma once

// The percentage line of an upload, redrawn in place: a carriage return, the
// label and the percentage, printed at most once per interval but always
// for the first report and for every report that completes the work, which
// also ends the line.

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <utility>

#include "velquora/progress_reporter.h"

namespace velquora {

namespace cpp_impl {
// "\r<label> : <percent as %6.2f> %    ", the number in the C locale.
std::string progress_line(const std::string& label, double percent);
}  // namespace cpp_impl

// F: a callable taking the text to print (const char*). Clock: a steady
// clock; a parameter so that tests can stop time.
template <class F, class Clock = std::chrono::steady_clock>
class SimpleProgressReporter final : public IProgressReporter {
 public:
  SimpleProgressReporter(F print, std::uint64_t total, std::string label, std::int64_t min_interval_ms)
      : print_(std::move(print)), total_(total), label_(std::move(label)), min_interval_ms_(min_interval_ms) {}

  void Start() override { Report(0); }

  void Report(std::uint64_t done) override {
    done_ = done;
    const typename Clock::time_point now = Clock::now();
    // No print yet, not "printed at the clock's epoch": a steady clock may
    // start near the process's own start, which would hide the first report.
    if (last_print_ && done < total_ &&
        std::chrono::duration_cast<std::chrono::milliseconds>(now - *last_print_).count() < min_interval_ms_) {
      return;
    }
    last_print_ = now;
    const double percent = total_ == 0 ? 100.0 : std::min(100.0, static_cast<double>(done) * 100.0 / total_);
    print_(cpp_impl::progress_line(label_, percent).c_str());
    if (done >= total_) print_("\n");
  }

  bool IsFinished() override { return done_ >= total_; }

  void SetTotal(std::uint64_t total) override { total_ = total; }

 private:
  F print_;
  std::uint64_t total_;
  std::string label_;
  std::int64_t min_interval_ms_;
  std::optional<typename Clock::time_point> last_print_;
  std::uint64_t done_ = 0;
};

}  // namespace velquora

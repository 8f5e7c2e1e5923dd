#pragma once

// A progress reporter that keeps what it was told, for the upload tests.

#include <cstdint>
#include <vector>

#include <velquora/progress_reporter.h>

namespace velquora_test {

class RecordingReporter : public velquora::IProgressReporter {
 public:
  void Start() override { ++starts; }
  void Report(std::uint64_t done) override { reports.push_back(done); }
  bool IsFinished() override { return false; }
  void SetTotal(std::uint64_t value) override { total = value; }

  int starts = 0;
  std::uint64_t total = 0;
  std::vector<std::uint64_t> reports;
};

}  // namespace velquora_test

#pragma once

#include <cstdint>

namespace velquora {

// Receives the progress of an upload. The operations come before the
// destructor in the virtual table.
class IProgressReporter {
 public:
  virtual void Start() = 0;
  virtual void Report(std::uint64_t done) = 0;
  virtual bool IsFinished() = 0;
  virtual void SetTotal(std::uint64_t total) = 0;
  virtual ~IProgressReporter() = default;
};

}  // namespace velquora

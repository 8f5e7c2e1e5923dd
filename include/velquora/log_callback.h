#pragma once

namespace velquora {

// Receives each finished log message of a model (prefix and time stamp
// included). Implemented and owned by the caller; the text is valid only
// during the call.
class ILogCallback {
 public:
  virtual ~ILogCallback() = default;
  virtual void Log(const char* text) = 0;
};

}  // namespace velquora

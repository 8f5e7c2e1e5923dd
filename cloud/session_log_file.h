#pragma once

// The file that receives the client's output: an output stream over a file
// opened close-on-exec, so that programs the caller starts do not inherit it.

#include <ext/stdio_filebuf.h>

#include <ios>
#include <memory>
#include <ostream>
#include <string>

namespace nimbarest {

class SessionLogFile : public std::ostream {
 public:
  SessionLogFile() : std::ostream(nullptr) {}
  ~SessionLogFile() override { close(); }
  SessionLogFile(const SessionLogFile&) = delete;
  SessionLogFile& operator=(const SessionLogFile&) = delete;

  // Opens `path` for writing (created when missing), appending with
  // std::ios::app and truncating otherwise; closes an earlier file first. A
  // file that cannot be opened leaves the stream closed and failed.
  void open(const std::string& path, std::ios::openmode mode = std::ios::out);
  bool is_open() const { return buffer_ != nullptr && buffer_->is_open(); }
  void close();

 private:
  std::unique_ptr<__gnu_cxx::stdio_filebuf<char>> buffer_;
};

}  // namespace nimbarest

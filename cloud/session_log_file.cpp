#include "cloud/session_log_file.h"

#include <fcntl.h>

namespace nimbarest {

void SessionLogFile::open(const std::string& path, std::ios::openmode mode) {
  close();
  const bool append = (mode & std::ios::app) != 0;
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | (append ? O_APPEND : O_TRUNC), 0666);
  if (fd < 0) {
    setstate(std::ios::failbit);
    return;
  }
  // The buffer owns the descriptor from here on and closes it with itself.
  const std::ios::openmode buffer_mode = std::ios::out | (append ? std::ios::app : std::ios::trunc);
  buffer_ = std::make_unique<__gnu_cxx::stdio_filebuf<char>>(fd, buffer_mode);
  rdbuf(buffer_.get());
  clear();
}

void SessionLogFile::close() {
  if (buffer_ == nullptr) return;
  flush();
  rdbuf(nullptr);
  buffer_.reset();
}

}  // namespace nimbarest

#pragma once

// The readers take a path: each input is written to one in-memory file that
// the whole run reuses, reached by its /proc path.

#include <sys/mman.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace velquora_fuzz {

class InputFile {
 public:
  InputFile() : fd_(memfd_create("velquora-fuzz-input", 0)) {
    if (fd_ < 0) std::abort();
    path_ = "/proc/self/fd/" + std::to_string(fd_);
  }

  // The file's path, holding exactly the given bytes.
  const std::string& hold(const std::uint8_t* data, std::size_t size) {
    if (ftruncate(fd_, 0) != 0) std::abort();
    std::size_t done = 0;
    while (done < size) {
      const ssize_t written = pwrite(fd_, data + done, size - done, static_cast<off_t>(done));
      if (written <= 0) std::abort();
      done += static_cast<std::size_t>(written);
    }
    return path_;
  }

 private:
  int fd_;
  std::string path_;
};

inline InputFile& input_file() {
  static InputFile file;
  return file;
}

}  // namespace velquora_fuzz

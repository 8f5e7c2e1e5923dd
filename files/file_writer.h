#pragma once

#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>

namespace velquora::cpp_impl {

// Buffered text output to one file. Everything goes through a large buffer of
// its own, so writing a piece is a copy and numbers are formatted in place.
// Every failure of the stream (short write, error flag, failed close) is
// remembered, so a full disk reports failure instead of a truncated file.
class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;
  // Closes a file still open, without reporting (an earlier error path).
  ~FileWriter();

  // Creates or truncates the file; false when it cannot be opened.
  bool open(const char* path);

  void write(std::string_view text) {
    if (text.size() <= kCapacity - used_) {
      std::char_traits<char>::copy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      write_long(text);
    }
  }
  void put(char c) {
    if (used_ == kCapacity) flush();
    buffer_[used_++] = c;
  }
  // The text left-aligned in a field of `width` blanks; longer texts whole.
  void write_padded(std::string_view text, std::size_t width) {
    write(text);
    for (std::size_t n = text.size(); n < width; ++n) put(' ');
  }
  // "%.<precision>g", independent of the process locale.
  void write_double(double value, int precision);
  void write_int(long long value);

  // Flushes and closes; true when every byte reached the file.
  bool close();

 private:
  static constexpr std::size_t kCapacity = std::size_t{1} << 20;
  // Room reserved for one formatted number.
  static constexpr std::size_t kNumberRoom = 32;

  void flush();
  void write_long(std::string_view text);

  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace velquora::cpp_impl

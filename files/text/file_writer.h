#pragma once

#include <cstddef>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string_view>

#include "files/text/replacing_file.h"

namespace velquora::cpp_impl {

// Buffered text output to one file. Everything goes through a large buffer of
// its own, so writing a piece is a copy and numbers are formatted in place.
// Every failure of the stream (short write, error flag, failed close) is
// remembered, so a full disk reports failure instead of a truncated file.
// The file replaces the one at its path only once it is complete (see
// ReplacingFile): a write that fails or is abandoned leaves that one as it was.
class FileWriter {
 public:
  FileWriter() = default;
  FileWriter(const FileWriter&) = delete;
  FileWriter& operator=(const FileWriter&) = delete;

  // Starts the file that is to replace the one at the path; false when it
  // cannot be made.
  bool open(const char* path);

  void write(std::string_view text) {
    if (text.size() <= capacity_ - used_) {
      std::char_traits<char>::copy(buffer_.get() + used_, text.data(), text.size());
      used_ += text.size();
    } else {
      write_long(text);
    }
  }
  void put(char c) {
    if (used_ == capacity_) flush();
    buffer_[used_++] = c;
  }
  // The text left-aligned in a field of `width` blanks; longer texts whole.
  void write_padded(std::string_view text, std::size_t width) {
    commit(put_padded(reserve(text.size() + width), text, width));
  }
  // "%.<precision>g", independent of the process locale.
  void write_double(double value, int precision);
  void write_int(long long value);

  // A place for up to `size` bytes written in place, so a whole line costs
  // one bounds check; `commit` takes the end of what was written there. The
  // buffer grows for a request larger than itself.
  char* reserve(std::size_t size) {
    if (size > capacity_ - used_) make_room(size);
    return buffer_.get() + used_;
  }
  void commit(const char* end) { used_ = static_cast<std::size_t>(end - buffer_.get()); }

  // Helpers for text written in place; each returns the end of what it wrote.
  static char* put_text(char* at, std::string_view text) {
    const std::size_t n = text.size();
    const char* from = text.data();
    // Most pieces are short names: two overlapping fixed-size copies are
    // inlined where a call to memcpy is not.
    if (n >= 8 && n <= 16) {
      std::memcpy(at, from, 8);
      std::memcpy(at + n - 8, from + n - 8, 8);
    } else if (n >= 4 && n < 8) {
      std::memcpy(at, from, 4);
      std::memcpy(at + n - 4, from + n - 4, 4);
    } else if (n < 4) {
      for (std::size_t i = 0; i < n; ++i) at[i] = from[i];
    } else {
      std::memcpy(at, from, n);
    }
    return at + n;
  }
  // Writes text.size() + width bytes at most.
  static char* put_padded(char* at, std::string_view text, std::size_t width) {
    // Narrow fields (MPS names): eight blanks in one store, then the text
    // over them, instead of a fill of a varying length.
    constexpr std::size_t kBlankRun = 8;
    if (width <= kBlankRun && text.size() >= kBlankRun - width) {
      std::memcpy(at, "        ", kBlankRun);
      char* end = put_text(at, text);
      return text.size() < width ? at + width : end;
    }
    at = put_text(at, text);
    if (text.size() < width) {
      std::char_traits<char>::assign(at, width - text.size(), ' ');
      at += width - text.size();
    }
    return at;
  }

  // Flushes and closes; true when every byte reached the file and it took
  // the place of the one at its path.
  bool close();

 private:
  // Blocks of 256 KiB: the kernel takes them about as fast as a mebibyte
  // (64 KiB ones take twice as long), and a fresh process pays a first
  // touch for every page of the buffer, which a mebibyte's does not repay.
  static constexpr std::size_t kInitialCapacity = std::size_t{256} << 10;
  // Room reserved for one formatted number.
  static constexpr std::size_t kNumberRoom = 32;

  void flush();
  void make_room(std::size_t size);
  void write_long(std::string_view text);

  ReplacingFile target_;
  std::FILE* file_ = nullptr;
  std::unique_ptr<char[]> buffer_;
  std::size_t capacity_ = 0;
  std::size_t used_ = 0;
  bool failed_ = false;
};

}  // namespace velquora::cpp_impl

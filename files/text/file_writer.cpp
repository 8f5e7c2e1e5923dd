/*
 * Out-of-line parts of FileWriter: opening through its ReplacingFile target, flushing its own
 * buffer to an unbuffered stream, and closing. Each short fwrite or stream error sets failed_, and
 * close hands that verdict to the target's commit, so the file takes its path's place only when
 * every byte reached it.
 */
#include "files/text/file_writer.h"

#include <charconv>

#include "core/number_text.h"

namespace velquora::cpp_impl {

bool FileWriter::open(const char* path) {
  // A second open while a file is open fails and leaves that file alone.
  if (path == nullptr || file_ != nullptr) return false;
  file_ = target_.open(path);
  if (file_ == nullptr) return false;
  // The writer buffers itself; the stream only passes blocks on.
  std::setvbuf(file_, nullptr, _IONBF, 0);
  buffer_.reset(new char[kInitialCapacity]);
  capacity_ = kInitialCapacity;
  used_ = 0;
  failed_ = false;
  return true;
}

void FileWriter::flush() {
  // used_ is reset even after a short write; the loss is kept only in failed_.
  if (used_ != 0 && std::fwrite(buffer_.get(), 1, used_, file_) != used_) failed_ = true;
  used_ = 0;
}

void FileWriter::make_room(std::size_t size) {
  flush();
  if (size <= capacity_) return;
  buffer_.reset(new char[size]);
  capacity_ = size;
}

void FileWriter::write_long(std::string_view text) {
  flush();
  // A text shorter than the buffer is kept for later; a longer one goes straight to the file.
  if (text.size() < capacity_) {
    std::char_traits<char>::copy(buffer_.get(), text.data(), text.size());
    used_ = text.size();
  } else if (std::fwrite(text.data(), 1, text.size(), file_) != text.size()) {
    failed_ = true;
  }
}

void FileWriter::write_double(double value, int precision) {
  commit(write_double_g(reserve(kNumberRoom), value, precision));
}

void FileWriter::write_int(long long value) {
  char* at = reserve(kNumberRoom);
  commit(std::to_chars(at, at + kNumberRoom, value).ptr);
}

bool FileWriter::close() {
  if (file_ == nullptr) return false;
  flush();
  if (std::ferror(file_) != 0) failed_ = true;
  if (!target_.commit(!failed_)) failed_ = true;
  file_ = nullptr;
  buffer_.reset();
  capacity_ = 0;
  return !failed_;
}

}  // namespace velquora::cpp_impl

#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string_view>
#include <vector>

namespace velquora::cpp_impl {

// A file read in large blocks and handed out line by line as views into one
// buffer. The buffer grows (by doubling) only when a single line does not fit,
// so memory stays at one block whatever the file's size.
struct BufferedInput {
  static constexpr std::size_t kBlockSize = 65536;

  struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
  };

  std::unique_ptr<std::FILE, FileCloser> file;  // null when the open failed
  std::vector<char> buffer;
  std::size_t cursor = 0;       // start of the next unread line
  std::size_t data_end = 0;     // end of the bytes read so far
  std::uint64_t dropped = 0;    // file bytes before the buffer's start
  std::uint64_t file_size = 0;  // at the open; 0 when it cannot be told
  bool started = false;         // the first block has been read
  bool at_end = false;          // the file has no more bytes
};

// Opens the file ("rb") and allocates the first block; false when it cannot
// be opened.
bool open_input_file(BufferedInput& input, const char* path);

// The next line without its line feed and one trailing carriage return; the
// view stays valid until the next call. A last line without a line feed is
// returned once. False at the end of the input or when no file is open.
bool read_input_line(BufferedInput& input, std::string_view& line);

// How far into the file the next line starts.
inline std::uint64_t input_position(const BufferedInput& input) { return input.dropped + input.cursor; }

// The bytes already read but not yet handed out: the next lines, or a part of
// them. For looking ahead; valid until the next call of read_input_line.
inline std::string_view unread_input(const BufferedInput& input) {
  return std::string_view(input.buffer.data() + input.cursor, input.data_end - input.cursor);
}

}  // namespace velquora::cpp_impl

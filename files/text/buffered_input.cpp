/*
 * Reads a file line by line through a growing buffer. open_input_file resets the state and
 * allocates the first block. read_input_line then hands out views into the buffer and calls
 * read_more to pull in more bytes whenever no line feed is found among the unread ones. A returned
 * line stays valid only until the next call, because read_more may move the bytes or reallocate
 * the buffer.
 */
#include "files/text/buffered_input.h"

#include <sys/stat.h>

#include <cstring>

namespace velquora::cpp_impl {

namespace {

std::string_view without_carriage_return(const char* begin, std::size_t length) {
  if (length != 0 && begin[length - 1] == '\r') --length;
  return std::string_view(begin, length);
}

// Moves the unread bytes to the front (or doubles the buffer when one line
// fills it) and reads more behind them; false when nothing more came.
bool read_more(BufferedInput& input) {
  const std::size_t unread = input.data_end - input.cursor;
  // A buffer filled by one unfinished line from its start has nothing to discard, so it doubles.
  // Otherwise the bytes already handed out are dropped, and dropped keeps the running total of
  // them.
  if (input.cursor == 0 && unread + 1 >= input.buffer.size()) {
    input.buffer.resize(input.buffer.size() * 2, '\0');
  } else if (input.cursor != 0) {
    std::memmove(input.buffer.data(), input.buffer.data() + input.cursor, unread);
    input.dropped += input.cursor;
    input.cursor = 0;
    input.data_end = unread;
  }
  // One byte is kept free for the '\0' written after the data.
  const std::size_t room = input.buffer.size() - 1 - input.data_end;
  const std::size_t count = std::fread(input.buffer.data() + input.data_end, 1, room, input.file.get());
  input.data_end += count;
  input.buffer[input.data_end] = '\0';
  if (count == 0) input.at_end = true;
  return count != 0;
}

}  // namespace

bool open_input_file(BufferedInput& input, const char* path) {
  input = BufferedInput();
  if (path == nullptr) return false;
  input.file.reset(std::fopen(path, "rb"));
  if (!input.file) return false;
  struct stat status {};
  if (fstat(fileno(input.file.get()), &status) == 0 && S_ISREG(status.st_mode))
    input.file_size = static_cast<std::uint64_t>(status.st_size);
  input.buffer.assign(BufferedInput::kBlockSize, '\0');
  return true;
}

bool read_input_line(BufferedInput& input, std::string_view& line) {
  if (!input.file) return false;
  if (!input.started) {
    input.started = true;
    read_more(input);
  }
  std::size_t search_from = input.cursor;
  for (;;) {
    const char* data = input.buffer.data();
    const void* found = std::memchr(data + search_from, '\n', input.data_end - search_from);
    if (found != nullptr) {
      const std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - data);
      line = without_carriage_return(data + input.cursor, end - input.cursor);
      input.cursor = end + 1;
      return true;
    }
    // read_more leaves the unread bytes at the front: search only the new ones.
    const std::size_t unread = input.data_end - input.cursor;
    if (input.at_end || !read_more(input)) {
      // At end of file, any bytes left form a last line without a line feed; a file ending in '\n'
      // gives no extra empty line.
      if (input.cursor == input.data_end) return false;
      line = without_carriage_return(input.buffer.data() + input.cursor, input.data_end - input.cursor);
      input.cursor = input.data_end;
      return true;
    }
    search_from = unread;
  }
}

}  // namespace velquora::cpp_impl

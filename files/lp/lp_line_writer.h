#pragma once

#include <cstddef>
#include <string_view>

#include "core/number_text.h"
#include "files/text/file_writer.h"

namespace velquora::cpp_impl {

// The piece-by-piece output both LP writers share: pieces are written whole
// and a line is broken only between pieces, before one that would make it
// longer than 559 characters; numbers are "%.15g".
class LpLineWriter {
 protected:
  explicit LpLineWriter(FileWriter& out) : out_(out) {}

  void piece(std::string_view text) {
    if (starts_new_line(text.size())) out_.put('\n');
    out_.write(text);
  }
  // Pieces written in place: `begin_pieces` reserves room for them all (with
  // a byte for each one's possible break), `put_piece` breaks and writes as
  // `piece` does, `end_pieces` takes the end.
  char* begin_pieces(std::size_t size) { return out_.reserve(size); }
  char* put_piece(char* at, std::string_view text) {
    if (starts_new_line(text.size())) *at++ = '\n';
    return FileWriter::put_text(at, text);
  }
  // A literal piece: its copy is inlined.
  template <std::size_t N>
  char* put_piece(char* at, const char (&text)[N]) {
    return put_piece(at, std::string_view(text, N - 1));
  }
  // " <value>" as a piece; takes kNumberPieceRoom bytes of room: the copy is
  // of fixed size, so it is inlined.
  char* put_number_piece(char* at, double value) {
    const std::string_view text = blank_number(value);
    if (starts_new_line(text.size())) *at++ = '\n';
    std::char_traits<char>::copy(at, number_, sizeof number_);
    return at + text.size();
  }
  void end_pieces(char* at) { out_.commit(at); }

  void line_end() {
    out_.put('\n');
    line_length_ = 0;
  }

  // " <value>"
  std::string_view blank_number(double value) {
    number_[0] = ' ';
    return std::string_view(number_,
                            static_cast<std::size_t>(write_double_g(number_ + 1, value, kPrecision) - number_));
  }
  // " %+.15g"
  std::string_view signed_number(double value) {
    char* end = write_double_g(number_ + 2, value, kPrecision);
    const bool negative = number_[2] == '-';
    number_[0] = ' ';
    number_[1] = negative ? ' ' : '+';
    const char* first = negative ? number_ + 1 : number_;
    return std::string_view(first, static_cast<std::size_t>(end - first));
  }

  FileWriter& out_;

 private:
  // Counts a piece of `length` on the line; true when a line break must come
  // before it.
  bool starts_new_line(std::size_t length) {
    const bool full = line_length_ + length > kMaxLineLength;
    line_length_ = (full ? 0 : line_length_) + length;
    return full;
  }

  static constexpr int kPrecision = 15;
  static constexpr std::size_t kMaxLineLength = 559;
  std::size_t line_length_ = 0;
  char number_[kDoubleTextCapacity + 2];

 protected:
  static constexpr std::size_t kNumberPieceRoom = sizeof number_ + 1;
};

}  // namespace velquora::cpp_impl

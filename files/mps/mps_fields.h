#pragma once

#include <array>
#include <cstddef>
#include <string_view>

namespace velquora::cpp_impl {

// The fields of one MPS line: views into the line, split at runs of the six
// blank characters. Only the first kKept are kept, but all are counted, so a
// line with too many fields is recognised. Other bytes (NUL included) belong
// to the fields.
struct MpsFields {
  static constexpr std::size_t kKept = 6;

  std::string_view line;
  std::array<std::string_view, kKept> field{};
  std::size_t count = 0;
  bool starts_with_blank = false;

  std::string_view operator[](std::size_t i) const { return field[i]; }
};

// Tab, line feed, vertical tab, form feed, carriage return and blank.
inline constexpr std::array<bool, 256> kMpsBlanks = [] {
  std::array<bool, 256> blanks{};
  for (const unsigned char c : {'\t', '\n', '\v', '\f', '\r', ' '}) blanks[c] = true;
  return blanks;
}();

inline bool is_mps_blank(char c) { return kMpsBlanks[static_cast<unsigned char>(c)]; }

// Splits a line into `out`; the views point into the line. Sixteen bytes
// at a time where the processor allows.
void split_mps_fields(std::string_view line, MpsFields& out);
// The same a byte at a time: the twin the fast version is tested against,
// and the version where there is no fast one.
void split_mps_fields_plain(std::string_view line, MpsFields& out);

// The field at `index` of the first line of `text`, or an empty view when
// that line has fewer fields. A hint for looking ahead: comments and
// sections are not recognised.
inline std::string_view peek_mps_field(std::string_view text, std::size_t index) {
  const char* p = text.data();
  const char* const end = p + text.size();
  for (std::size_t i = 0;; ++i) {
    while (p != end && *p != '\n' && is_mps_blank(*p)) ++p;
    if (p == end || *p == '\n') return {};
    const char* start = p;
    while (p != end && !is_mps_blank(*p)) ++p;
    if (i == index) return std::string_view(start, static_cast<std::size_t>(p - start));
  }
}

}  // namespace velquora::cpp_impl

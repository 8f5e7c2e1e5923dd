#include "files/mps/mps_fields.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace velquora::cpp_impl {

namespace {

// A field from the fourth on that starts with '$' opens a comment to the end
// of the line (some writers describe empty columns so).
bool opens_comment(char first, const MpsFields& fields) { return first == '$' && fields.count >= 3; }

void keep_field(const char* start, const char* end, MpsFields& out) {
  if (out.count < MpsFields::kKept)
    out.field[out.count] = std::string_view(start, static_cast<std::size_t>(end - start));
  ++out.count;
}

#if defined(__SSE2__)

// Bit i set when byte i of the 16 is a blank.
unsigned blank_bits(const char* p) {
  const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
  const __m128i space = _mm_cmpeq_epi8(bytes, _mm_set1_epi8(' '));
  const __m128i from_tab = _mm_sub_epi8(bytes, _mm_set1_epi8('\t'));
  // Tab to carriage return are five consecutive codes.
  const __m128i control = _mm_cmpeq_epi8(_mm_min_epu8(from_tab, _mm_set1_epi8(4)), from_tab);
  return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(space, control)));
}

#endif

}  // namespace

void split_mps_fields_plain(std::string_view line, MpsFields& out) {
  out.line = line;
  out.count = 0;
  out.starts_with_blank = !line.empty() && is_mps_blank(line.front());
  const char* p = line.data();
  const char* const end = p + line.size();
  for (;;) {
    while (p != end && is_mps_blank(*p)) ++p;
    if (p == end || opens_comment(*p, out)) return;
    const char* start = p;
    while (p != end && !is_mps_blank(*p)) ++p;
    keep_field(start, p, out);
  }
}

#if defined(__SSE2__)

// Sixteen bytes at a time: the edges of the fields are the bits where
// blankness changes, so the cost is per field rather than per byte.
void split_mps_fields(std::string_view line, MpsFields& out) {
  out.line = line;
  out.count = 0;
  out.starts_with_blank = !line.empty() && is_mps_blank(line.front());
  const char* const base = line.data();
  const std::size_t size = line.size();
  const char* start = nullptr;  // of the field being read, if any
  for (std::size_t at = 0; at < size; at += 16) {
    const std::size_t left = size - at;
    unsigned blanks;
    if (left >= 16) {
      blanks = blank_bits(base + at);
    } else if (size >= 16) {
      // The last piece: the line's last 16 bytes, shifted, and blanks past
      // its end. Never a read past the line.
      blanks = (blank_bits(base + size - 16) >> (16 - left)) | (0xffffu << left);
    } else {
      char piece[16];
      std::memset(piece, ' ', sizeof piece);
      std::memcpy(piece, base, size);
      blanks = blank_bits(piece);
    }
    const unsigned blank_before = (blanks << 1) | (start == nullptr ? 1u : 0u);
    for (unsigned edges = (blanks ^ blank_before) & 0xffffu; edges != 0; edges &= edges - 1) {
      const char* edge = base + at + static_cast<unsigned>(__builtin_ctz(edges));
      if (start == nullptr) {
        if (opens_comment(*edge, out)) return;
        start = edge;
      } else {
        keep_field(start, edge, out);
        start = nullptr;
      }
    }
  }
  if (start != nullptr) keep_field(start, base + size, out);
}

#else

void split_mps_fields(std::string_view line, MpsFields& out) { split_mps_fields_plain(line, out); }

#endif

}  // namespace velquora::cpp_impl

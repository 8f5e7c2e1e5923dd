#pragma once

// One stretch of an MPS file's COLUMNS or BOUNDS section, read and split
// apart from the reader's main thread. Plain data lines come out ready to
// apply: COLUMNS lines as runs of lines of one column with their non-zero
// entries matched to rows, BOUNDS lines with their type and column found.
// Every other line is left to the main thread, which handles it as it would
// without help, so messages and failures do not depend on the stretch.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#include "core/name_table.h"

namespace velquora::cpp_impl {

enum class MpsChunkSection : std::uint8_t { columns, bounds };

struct MpsSectionChunk {
  enum class ItemKind : std::uint8_t {
    run,       // COLUMNS data lines of one column: `offset` and `length` give its name
    bound,     // a BOUNDS line, its one entry found
    line,      // a line for the main thread: `offset` and `length` give it
    handover,  // the main thread reads on alone from the line at `offset`
  };
  struct Item {
    std::uint32_t offset;  // in text
    std::uint32_t length;
    std::uint64_t hash;         // of a run's column name
    std::uint32_t entries_end;  // the item's entries end here, and start where the previous item's ended
    ItemKind kind;
  };
  struct Entry {
    std::int32_t position;  // a row (COLUMNS) or a column (BOUNDS)
    std::uint32_t detail;   // the row name's offset in text, for messages, or the bound type's index
    double value;
  };

  static constexpr std::uint64_t kNoLine = ~std::uint64_t{0};

  std::uint64_t origin = 0;  // file offset of text[0]
  // File offset of the first line after the chunk's lines, or kNoLine when
  // no line starts in the chunk or the main thread takes over in it.
  std::uint64_t next_line = kNoLine;
  bool read_failed = false;  // then the chunk holds nothing
  std::vector<char> text;
  std::vector<Item> items;
  std::vector<Entry> entries;

  std::string_view view(std::uint32_t offset, std::uint32_t length) const {
    return std::string_view(text.data() + offset, length);
  }
  // The row name of a COLUMNS entry.
  std::string_view row_name(const Entry& entry) const;
};

// Where the chunks of a section lie: chunk i owns the lines that start in
// [begin(i), begin(i) + size_of(i)) and reads on past its end to finish its
// last line. The first chunks are smaller, doubling up to `size`, so that the
// main thread has lines to work on soon.
struct MpsChunkLayout {
  int descriptor;        // a regular file, read with pread
  std::uint64_t start;   // the section's first line
  std::size_t size;
  std::size_t first_size;
  MpsChunkSection section;

  std::size_t size_of(std::uint64_t index) const;
  std::uint64_t begin(std::uint64_t index) const;
};

// Reads and splits chunk `index`; `names` (the rows for COLUMNS, the columns
// for BOUNDS) is only read. A chunk at or past the end of the file holds one
// handover item. Throws std::bad_alloc.
void fill_mps_section_chunk(const MpsChunkLayout& layout, std::uint64_t index, const NameTable& names,
                            MpsSectionChunk& chunk);

}  // namespace velquora::cpp_impl

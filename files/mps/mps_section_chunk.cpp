#include "files/mps/mps_section_chunk.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/number_text.h"
#include "files/mps/mps_bound_fields.h"
#include "files/mps/mps_fields.h"
#include "files/mps/mps_keywords.h"

namespace velquora::cpp_impl {

namespace {

// Bytes read past a chunk's end for its last line, before reading on in
// doubling steps.
constexpr std::size_t kReadOn = 4096;
// A chunk's text stays addressable by 32-bit offsets: a longer line is left
// to the main thread.
constexpr std::size_t kMaxText = std::size_t{1} << 30;

// Reads up to `count` bytes at `offset`; fewer only at the end of the file or
// on a read error, which sets `failed`.
std::size_t read_at(int descriptor, char* to, std::size_t count, std::uint64_t offset, bool& failed) {
  std::size_t done = 0;
  while (done < count) {
    const ssize_t got = pread(descriptor, to + done, count - done, static_cast<off_t>(offset + done));
    if (got > 0) {
      done += static_cast<std::size_t>(got);
    } else if (got == 0) {
      break;
    } else if (errno != EINTR) {
      failed = true;
      break;
    }
  }
  return done;
}

class ChunkSplitter {
 public:
  ChunkSplitter(const MpsChunkLayout& layout, std::uint64_t index, const NameTable& names, MpsSectionChunk& chunk)
      : layout_(layout), names_(names), chunk_(chunk), lead_(index == 0 ? 0 : 1), size_(layout.size_of(index)) {
    chunk.origin = layout.begin(index) - lead_;
    chunk.next_line = MpsSectionChunk::kNoLine;
    chunk.read_failed = false;
    chunk.items.clear();
    chunk.entries.clear();
  }

  void run() {
    split();
    chunk_.text.resize(filled_);
    // The main thread meets a read error on its own, reading on from the
    // line after the last chunk that was read whole.
    if (chunk_.read_failed) {
      chunk_.items.clear();
      chunk_.entries.clear();
    }
  }

 private:
  void split() {
    // A chunk other than the first reads the byte before it: a line starts
    // in it only after a line feed.
    const std::size_t own_end = lead_ + size_;
    read_more(own_end + kReadOn);
    if (chunk_.read_failed) return;
    if (filled_ <= lead_) return hand_over(static_cast<std::uint32_t>(lead_));
    std::size_t line = 0;
    if (lead_ != 0) {
      const std::size_t scan = std::min(filled_, own_end - 1);
      const void* feed = std::memchr(chunk_.text.data(), '\n', scan);
      if (feed == nullptr) return;
      line = static_cast<std::size_t>(static_cast<const char*>(feed) - chunk_.text.data()) + 1;
    }
    while (line < own_end && line < filled_) {
      std::size_t searched = line;
      const char* feed;
      while ((feed = static_cast<const char*>(
                  std::memchr(chunk_.text.data() + searched, '\n', filled_ - searched))) == nullptr &&
             !at_end_) {
        if (2 * chunk_.text.size() > kMaxText) return hand_over(static_cast<std::uint32_t>(line));
        searched = filled_;
        read_more(2 * chunk_.text.size());
      }
      if (chunk_.read_failed) return;
      const std::size_t end = feed != nullptr ? static_cast<std::size_t>(feed - chunk_.text.data()) : filled_;
      if (!split_line(line, end)) return;
      line = end + 1;
    }
    chunk_.next_line = chunk_.origin + line;
  }

  void read_more(std::size_t wanted) {
    chunk_.text.resize(wanted);
    filled_ += read_at(layout_.descriptor, chunk_.text.data() + filled_, wanted - filled_, chunk_.origin + filled_,
                       chunk_.read_failed);
    at_end_ = filled_ < wanted;
  }

  std::uint32_t offset_of(std::string_view view) const {
    return static_cast<std::uint32_t>(view.data() - chunk_.text.data());
  }

  void hand_over(std::uint32_t line) {
    push_item(line, 0, 0, MpsSectionChunk::ItemKind::handover);
  }

  // Items and entries are stored field by field: one built whole and copied
  // in stalls the copy's load behind the stores that built it.
  void push_item(std::uint32_t offset, std::uint32_t length, std::uint64_t hash, MpsSectionChunk::ItemKind kind) {
    MpsSectionChunk::Item& item = chunk_.items.emplace_back();
    item.offset = offset;
    item.length = length;
    item.hash = hash;
    item.entries_end = static_cast<std::uint32_t>(chunk_.entries.size());
    item.kind = kind;
  }

  void push_entry(std::int32_t position, std::uint32_t detail, double value) {
    MpsSectionChunk::Entry& entry = chunk_.entries.emplace_back();
    entry.position = position;
    entry.detail = detail;
    entry.value = value;
  }

  // The line [begin, end) of the text; false once the main thread takes over.
  bool split_line(std::size_t begin, std::size_t end) {
    std::string_view line(chunk_.text.data() + begin, end - begin);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (!line.empty() && line.front() == '*') return true;
    split_mps_fields(line, fields_);
    if (fields_.count == 0) return true;
    if (mps_keyword_of(fields_[0]) != MpsKey::none) {
      hand_over(static_cast<std::uint32_t>(begin));
      return false;
    }
    const bool plain = layout_.section == MpsChunkSection::columns ? take_column_line() : take_bound_line();
    if (!plain)
      push_item(static_cast<std::uint32_t>(begin), static_cast<std::uint32_t>(line.size()), 0,
                MpsSectionChunk::ItemKind::line);
    return true;
  }

  // A plain COLUMNS line: (column, row, value[, row, value]), no marker,
  // every value a number and every row of a non-zero value known. False,
  // with nothing kept, for any other line.
  bool take_column_line() {
    if ((fields_.count != 3 && fields_.count != 5) || fields_[1] == "'MARKER'") return false;
    const std::size_t before = chunk_.entries.size();
    for (std::size_t pair = 1; pair < fields_.count; pair += 2) {
      double value = 0.0;
      std::int32_t row = NameTable::kAbsent;
      if (!parse_double(fields_[pair + 1], value) ||
          (value != 0.0 && (row = names_.find(fields_[pair])) == NameTable::kAbsent)) {
        chunk_.entries.resize(before);
        return false;
      }
      if (value != 0.0) push_entry(row, offset_of(fields_[pair]), value);
    }
    // Lines of one column come together: one run for all of them.
    const std::string_view name = fields_[0];
    if (!chunk_.items.empty()) {
      MpsSectionChunk::Item& last = chunk_.items.back();
      if (last.kind == MpsSectionChunk::ItemKind::run && chunk_.view(last.offset, last.length) == name) {
        last.entries_end = static_cast<std::uint32_t>(chunk_.entries.size());
        return true;
      }
    }
    push_item(offset_of(name), static_cast<std::uint32_t>(name.size()), NameTable::hash(name),
              MpsSectionChunk::ItemKind::run);
    return true;
  }

  // A plain BOUNDS line: a known type, a known column and, when the type
  // takes one, a value.
  bool take_bound_line() {
    const MpsBoundType* rule = find_mps_bound_type(fields_[0]);
    if (rule == nullptr) return false;
    const std::size_t at = mps_bound_column_field(fields_, rule, names_);
    if (fields_.count < at + (rule->needs_value ? 2 : 1)) return false;
    const std::int32_t column = names_.find(fields_[at]);
    double value = 0.0;
    if (column == NameTable::kAbsent || (rule->needs_value && !parse_double(fields_[at + 1], value))) return false;
    push_entry(column, static_cast<std::uint32_t>(rule - kMpsBoundTypes), value);
    push_item(0, 0, 0, MpsSectionChunk::ItemKind::bound);
    return true;
  }

  const MpsChunkLayout& layout_;
  const NameTable& names_;
  MpsSectionChunk& chunk_;
  const std::size_t lead_;
  const std::size_t size_;
  std::size_t filled_ = 0;
  bool at_end_ = false;
  MpsFields fields_;
};

}  // namespace

std::size_t MpsChunkLayout::size_of(std::uint64_t index) const {
  std::size_t chunk = std::max<std::size_t>(std::min(first_size, size), 1);
  for (; index != 0 && chunk < size; --index) chunk = std::min(2 * chunk, size);
  return chunk;
}

std::uint64_t MpsChunkLayout::begin(std::uint64_t index) const {
  std::uint64_t offset = start;
  std::uint64_t i = 0;
  for (std::size_t chunk = size_of(0); i < index && chunk < size; ++i, chunk = size_of(i)) offset += chunk;
  return offset + (index - i) * size;
}

std::string_view MpsSectionChunk::row_name(const Entry& entry) const {
  std::size_t end = entry.detail;
  while (end < text.size() && !is_mps_blank(text[end])) ++end;
  return std::string_view(text.data() + entry.detail, end - entry.detail);
}

void fill_mps_section_chunk(const MpsChunkLayout& layout, std::uint64_t index, const NameTable& names,
                            MpsSectionChunk& chunk) {
  ChunkSplitter(layout, index, names, chunk).run();
}

}  // namespace velquora::cpp_impl

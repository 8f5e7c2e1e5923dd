#pragma once

// The names one file read has met, each mapped to a 32-bit value (a row or
// column position, or a names-holder id). The process-wide holder's map costs
// a lock and several cache misses per look-up; this flat table usually costs
// one: a name of up to 8 bytes is kept inside its 16-byte slot, so finding it
// reads no text. Longer texts are not copied: the table views stored copies
// (the holder's), which must outlive it.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>
#include <vector>

#include "core/zeroed_block.h"

namespace velquora::cpp_impl {

class NameTable {
 public:
  static constexpr std::int32_t kAbsent = -1;

  // Room for about `expected_names` without growing (at least a few
  // thousand names).
  explicit NameTable(std::size_t expected_names = 0);

  // The table's hash of a text; pass it to the operations below so that a
  // look-up followed by an addition hashes once.
  static std::uint64_t hash(std::string_view name);

  // The value entered for the name, or kAbsent.
  std::int32_t find(std::string_view name) const { return find(name, hash(name)); }
  std::int32_t find(std::string_view name, std::uint64_t hash) const;

  // Starts loading the slot where a look-up of the hash begins, so that a
  // caller with other work to do meanwhile does not wait for memory.
  void prefetch(std::uint64_t hash) const { __builtin_prefetch(&slots()[first_slot(hash)]); }

  // The table has outgrown the processor's second-level cache. A smaller
  // one stays cached through a read: a look-up that waits for its prefetch
  // costs more than it saves there.
  bool is_large() const { return mask_ + 1 >= kLargeSlots; }

  // Whether the n bytes at a and b are equal; names of 8 to 16 bytes, the
  // usual ones, without a library call.
  static bool same_bytes(const char* a, const char* b, std::size_t n) {
    if (n < 8 || n > 16) return std::memcmp(a, b, n) == 0;
    return word_at(a) == word_at(b) && word_at(a + n - 8) == word_at(b + n - 8);
  }
  static bool same_text(std::string_view a, std::string_view b) {
    return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size());
  }

  // Names of up to this many bytes are kept in their slots.
  static constexpr std::size_t kShortLength = 8;
  static bool keeps_text(std::size_t length) { return length <= kShortLength; }

  // Enters a name that is not in the table yet; `stored` must hold the same
  // bytes as the name and, unless the table keeps its text, outlive the table.
  // Here and in reserve, an allocation that fails leaves the table as it was.
  void add(std::string_view stored, std::uint64_t hash, std::int32_t value);
  void add(std::string_view stored, std::int32_t value) { add(stored, hash(stored), value); }

  // Makes room for `more` names beyond those held, growing at most once.
  void reserve(std::size_t more);
  // The next addition grows the table: the time to reserve, if the caller
  // can tell how many names are to come.
  bool full() const { return 4 * (size_ + 1) > 3 * (mask_ + 1); }
  std::size_t size() const { return size_; }

 private:
  struct Slot {
    std::uint64_t key;  // a short name's bytes, or the position of a long name
    std::uint32_t tag;  // 0 for an empty slot; hash bits and the length class
    std::int32_t value;
  };
  static constexpr std::size_t kLargeSlots = 32768;  // 512 KiB

  static std::uint64_t word_at(const char* p) {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
  }

  static ZeroedBlock empty_slots(std::size_t count);
  Slot* slots() const { return static_cast<Slot*>(block_.data()); }
  std::size_t first_slot(std::uint64_t hash) const { return (hash >> 4) & mask_; }
  void place(const Slot& slot, std::uint64_t hash);
  void grow() { grow_to(2 * (mask_ + 1)); }
  void grow_to(std::size_t slot_count);

  std::size_t mask_;   // slot count - 1; the count is a power of two
  ZeroedBlock block_;  // the slots
  std::size_t size_ = 0;
  std::vector<std::string_view> long_names_;
};

}  // namespace velquora::cpp_impl

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/name_table.h"

namespace velquora::cpp_impl {

// The MPS reader's speed machinery for COLUMNS entries, behind one small
// interface: the reader pushes each entry with its row's name and gets each
// back, matched with its row, in file order, through its sink:
//
//   bool commit_entry(std::string_view row_name, std::int32_t row,
//                     std::int32_t column, double value);  // false: read failed
//   void row_found(std::int32_t row);  // the row's data is about to be used
//
// A small row index stays cached through a read, and entries go straight
// through. In a large one each match costs a cache miss or two: entries then
// wait in a ring in stages (the look-up of the row's name, then the use of
// the row), each stage's memory loading meanwhile.

// A matrix entry read but not yet matched with its row. Its row name is
// copied: the line it came from may be gone by the time it is matched.
struct PendingEntry {
  static constexpr std::size_t kNameCapacity = 36;  // the entry fills 64 bytes

  std::uint64_t row_hash;
  double value;
  std::int32_t column;
  std::int32_t row;  // set once the entry is looked up
  std::uint32_t name_length;
  char name_bytes[kNameCapacity];

  static bool fits(std::string_view name) { return name.size() <= kNameCapacity; }
  void set_name(std::string_view name) {
    name_length = static_cast<std::uint32_t>(name.size());
    std::memcpy(name_bytes, name.data(), name.size());
  }
  std::string_view name() const { return std::string_view(name_bytes, name_length); }
};
static_assert(sizeof(PendingEntry) == 64, "one entry to a cache line");

// A first-in first-out ring of pending entries. Matching an entry with its
// row costs a cache miss or two in large files; entries wait here in stages
// (look-up, then use of the row) so that each stage's memory has loaded by
// the time it runs. Positions count every entry ever pushed.
class PendingEntries {
 public:
  static constexpr std::size_t kCapacity = 32;  // a power of two

  bool empty() const { return head_ == tail_; }
  bool full() const { return head_ - tail_ == kCapacity; }

  std::size_t head() const { return head_; }  // position of the next push
  std::size_t tail() const { return tail_; }  // position of the oldest entry

  PendingEntry& at(std::size_t position) { return slots_[position & (kCapacity - 1)]; }
  PendingEntry& push() { return at(head_++); }
  void pop() { ++tail_; }

 private:
  std::array<PendingEntry, kCapacity> slots_;
  std::size_t head_ = 0;
  std::size_t tail_ = 0;
};

template <class Sink>
class RowEntryQueue {
 public:
  RowEntryQueue(const NameTable& rows, Sink& sink) : rows_(rows), sink_(sink) {}

  // Queues an entry of the current column; false when an entry committed
  // meanwhile failed the read.
  bool push(std::string_view row_name, std::int32_t column, double value) {
    const std::uint64_t hash = NameTable::hash(row_name);
    if (!rows_.is_large() || !PendingEntry::fits(row_name)) {
      if (!flush()) return false;
      return sink_.commit_entry(row_name, rows_.find(row_name, hash), column, value);
    }
    if (ring_.full() && !commit_oldest()) return false;
    PendingEntry& entry = ring_.push();
    entry.row_hash = hash;
    entry.value = value;
    entry.column = column;
    entry.set_name(row_name);
    rows_.prefetch(hash);
    if (ring_.head() - looked_up_ > kLookupLag) look_up(ring_.at(looked_up_++));
    return true;
  }

  // Commits every queued entry; false when one fails (the rest are dropped:
  // the read has failed).
  bool flush() {
    while (!ring_.empty()) {
      if (!commit_oldest()) {
        while (!ring_.empty()) ring_.pop();
        looked_up_ = ring_.head();
        return false;
      }
    }
    return true;
  }

 private:
  // The look-up runs when kLookupLag newer entries have come, the use of the
  // row when the ring is full.
  static constexpr std::size_t kLookupLag = PendingEntries::kCapacity / 2;

  void look_up(PendingEntry& entry) {
    entry.row = rows_.find(entry.name(), entry.row_hash);
    if (entry.row >= 0) sink_.row_found(entry.row);
  }

  bool commit_oldest() {
    PendingEntry& entry = ring_.at(ring_.tail());
    if (looked_up_ == ring_.tail()) look_up(ring_.at(looked_up_++));
    ring_.pop();
    return sink_.commit_entry(entry.name(), entry.row, entry.column, entry.value);
  }

  const NameTable& rows_;
  Sink& sink_;
  PendingEntries ring_;
  std::size_t looked_up_ = 0;  // position of the first entry not looked up
};

}  // namespace velquora::cpp_impl

#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace velquora::cpp_impl {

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

}  // namespace velquora::cpp_impl

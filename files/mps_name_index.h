#pragma once

// Positions of one MPS read's rows or columns by name, in a flat table that a
// look-up probes once or twice. The process-wide names holder's map costs a
// lock and several cache misses per look-up, which dominated reading time;
// the names themselves stay in the holder (the index views its stored copies).

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace velquora::cpp_impl {

class MpsNameIndex {
 public:
  MpsNameIndex();

  // Enters a name that is not in the index yet; `stored` must outlive the
  // index (the holder's copy of the name).
  void add(std::string_view stored, std::int32_t position);

  // The position entered for the name, or -1.
  std::int32_t find(std::string_view name) const;

 private:
  struct Slot {
    std::uint64_t hash;
    const char* text;  // null for an empty slot
    std::uint32_t length;
    std::int32_t position;
  };

  void insert(const Slot& slot);

  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace velquora::cpp_impl

#pragma once

// The LP reader's map from names-holder id to variable position. A file's
// names mostly hold a narrow band of ids (those interned together, often by
// an earlier read of the same model), while the holder may hold millions of
// others: the table covers only the band from the lowest id met, so its cost
// follows the file, not the process.

#include <cstddef>
#include <cstdint>
#include <vector>

namespace velquora::cpp_impl {

class LpColumnIndex {
 public:
  static constexpr std::int32_t kNone = -1;

  // The entry of `id` (>= 0), kNone until set.
  std::int32_t& operator[](std::int32_t id) {
    if (positions_.empty()) base_ = id;
    if (id < base_) lower_base(id);
    const auto offset = static_cast<std::size_t>(id - base_);
    if (offset >= positions_.size()) positions_.resize(grown(offset + 1), kNone);
    return positions_[offset];
  }

  // Starts loading the entry of an id that will be looked up soon.
  void prefetch(std::int32_t id) const {
    const auto offset = static_cast<std::size_t>(id) - static_cast<std::size_t>(base_);
    if (offset < positions_.size()) __builtin_prefetch(&positions_[offset]);
  }

  void clear() {
    positions_.clear();
    base_ = 0;
  }

 private:
  // Doubling keeps a band grown one id at a time linear in its width.
  std::size_t grown(std::size_t needed) const {
    return needed > 2 * positions_.size() ? needed : 2 * positions_.size();
  }

  void lower_base(std::int32_t id) {
    const std::size_t shift = grown(static_cast<std::size_t>(base_ - id) + positions_.size()) - positions_.size();
    const std::size_t by = shift > static_cast<std::size_t>(base_) ? static_cast<std::size_t>(base_) : shift;
    positions_.insert(positions_.begin(), by, kNone);
    base_ -= static_cast<std::int32_t>(by);
  }

  std::vector<std::int32_t> positions_;
  std::int32_t base_ = 0;
};

}  // namespace velquora::cpp_impl

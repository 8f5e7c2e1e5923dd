/*
 * Implements the name index as open addressing with linear probing over a power-of-two table. add
 * doubles the table before it would pass half full and reinserts every used slot by its stored
 * hash. find walks from the hash's slot until it reaches a matching name or an empty slot.
 */
#include "files/mps_name_index.h"

#include <cstring>
#include <functional>

namespace velquora::cpp_impl {

namespace {

constexpr std::size_t kInitialSlots = 1024;  // a power of two

std::uint64_t hash_of(std::string_view name) { return std::hash<std::string_view>()(name); }

}  // namespace

MpsNameIndex::MpsNameIndex() : slots_(kInitialSlots, Slot{0, nullptr, 0, -1}) {}

void MpsNameIndex::insert(const Slot& slot) {
  const std::size_t mask = slots_.size() - 1;
  std::size_t i = slot.hash & mask;
  while (slots_[i].text != nullptr) i = (i + 1) & mask;
  slots_[i] = slot;
}

void MpsNameIndex::add(std::string_view stored, std::int32_t position) {
  // Half full at most, so that probes stay short.
  if (2 * (used_ + 1) > slots_.size()) {
    // Example: with 1024 slots the 512th name still fits, since 2 × 512 does not exceed 1024. The
    // 513th name first doubles the table to 2048.
    std::vector<Slot> old(slots_.size() * 2, Slot{0, nullptr, 0, -1});
    old.swap(slots_);
    for (const Slot& slot : old)
      if (slot.text != nullptr) insert(slot);
  }
  insert(Slot{hash_of(stored), stored.data(), static_cast<std::uint32_t>(stored.size()), position});
  ++used_;
}

std::int32_t MpsNameIndex::find(std::string_view name) const {
  const std::uint64_t hash = hash_of(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    const Slot& slot = slots_[i];
    // Names are never removed, so an empty slot ends every probe chain, and the half-full rule
    // keeps such a slot in the table.
    if (slot.text == nullptr) return -1;
    if (slot.hash == hash && slot.length == name.size() &&
        std::memcmp(slot.text, name.data(), name.size()) == 0)
      return slot.position;
  }
}

}  // namespace velquora::cpp_impl

#include "files/lp_name_cache.h"

#include <cstring>

#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr std::size_t kInitialSlots = 4096;

// FNV-1a, then a final mix so that the low bits used for the slot vary.
std::uint64_t hash_name(std::string_view name) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  for (unsigned char c : name) hash = (hash ^ c) * 0x100000001b3ull;
  hash ^= hash >> 29;
  hash *= 0xbf58476d1ce4e5b9ull;
  return hash ^ (hash >> 32);
}

}  // namespace

LpNameCache::LpNameCache(VelquoraNamesHolder& holder)
    : holder_(holder), slots_(kInitialSlots, Slot{0, nullptr, 0, -1}) {}

std::int32_t LpNameCache::intern(std::string_view name) {
  const std::uint64_t hash = hash_name(name);
  const std::size_t mask = slots_.size() - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    Slot& slot = slots_[i];
    if (slot.text == nullptr) break;
    if (slot.hash == hash && slot.length == name.size() &&
        std::memcmp(slot.text, name.data(), name.size()) == 0)
      return slot.id;
  }
  // Names longer than a slot can describe are rare enough to go to the holder each time.
  const std::int32_t id = holder_.get_or_add_name(name.size(), name.data());
  if (name.size() > UINT32_MAX) return id;
  if (2 * (used_ + 1) > slots_.size()) grow();
  std::size_t i = hash & (slots_.size() - 1);
  while (slots_[i].text != nullptr) i = (i + 1) & (slots_.size() - 1);
  slots_[i] = Slot{hash, holder_.get_name(id), static_cast<std::uint32_t>(name.size()), id};
  ++used_;
  return id;
}

void LpNameCache::grow() {
  std::vector<Slot> old(slots_.size() * 2, Slot{0, nullptr, 0, -1});
  old.swap(slots_);
  const std::size_t mask = slots_.size() - 1;
  for (const Slot& slot : old) {
    if (slot.text == nullptr) continue;
    std::size_t i = slot.hash & mask;
    while (slots_[i].text != nullptr) i = (i + 1) & mask;
    slots_[i] = slot;
  }
}

}  // namespace velquora::cpp_impl

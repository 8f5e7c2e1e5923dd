#include "core/name_table.h"

#include <cstring>
#include <new>
#include <utility>

#include "core/huge_pages.h"

namespace velquora::cpp_impl {

namespace {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "short keys are built from little-endian loads");

constexpr std::size_t kInitialSlots = 4096;  // a power of two
constexpr std::size_t kShortLength = NameTable::kShortLength;
constexpr std::uint32_t kLongClass = 0xff;
constexpr std::uint32_t kOccupied = 0x80000000u;
constexpr std::uint64_t kMultiplier = 0x9e3779b97f4a7c15ull;

std::uint64_t load8(const char* p) {
  std::uint64_t word;
  std::memcpy(&word, p, 8);
  return word;
}

std::uint64_t load4(const char* p) {
  std::uint32_t word;
  std::memcpy(&word, p, 4);
  return word;
}

std::uint64_t byte_at(const char* p, std::size_t i) {
  return static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
}

// The n <= 8 bytes as one zero-padded word, without a byte loop: overlapping
// loads put every byte at its own position, so overlaps agree.
std::uint64_t short_key(const char* p, std::size_t n) {
  if (n == 8) return load8(p);
  if (n >= 4) return load4(p) | load4(p + n - 4) << (8 * (n - 4));
  if (n == 0) return 0;
  return byte_at(p, 0) | byte_at(p, n / 2) | byte_at(p, n - 1);
}

std::uint64_t mix(std::uint64_t x) {
  x *= kMultiplier;
  return x ^ (x >> 29);
}

std::uint32_t length_class(std::size_t n) { return n <= kShortLength ? static_cast<std::uint32_t>(n) : kLongClass; }

// High hash bits, the length class and the occupied bit; the low hash bits
// choose the slot.
std::uint32_t tag_of(std::uint64_t hash, std::size_t n) {
  return (static_cast<std::uint32_t>(hash >> 40) << 8) | kOccupied | length_class(n);
}

// Enough slots for `names` at most three quarters full, and at least the
// initial count.
std::size_t slots_for(std::size_t names) {
  std::size_t slots = kInitialSlots;
  while (3 * slots < 4 * names) slots *= 2;
  return slots;
}

}  // namespace

ZeroedBlock NameTable::empty_slots(std::size_t count) { return ZeroedBlock(count * sizeof(Slot)); }

NameTable::NameTable(std::size_t expected_names)
    : mask_(slots_for(expected_names) - 1), block_(empty_slots(mask_ + 1)) {}

std::uint64_t NameTable::hash(std::string_view name) {
  const char* p = name.data();
  std::size_t n = name.size();
  std::uint64_t h = mix(n + kMultiplier);
  for (; n > kShortLength; p += 8, n -= 8) h = mix(h ^ load8(p));
  h = mix(h ^ short_key(p, n));
  // Products carry differences only upwards: fold the high bits back down,
  // since the low bits choose the slot.
  h ^= h >> 32;
  h *= 0xbf58476d1ce4e5b9ull;
  return h ^ (h >> 31);
}

std::int32_t NameTable::find(std::string_view name, std::uint64_t hash) const {
  const std::uint32_t tag = tag_of(hash, name.size());
  const bool is_short = name.size() <= kShortLength;
  const std::uint64_t key = is_short ? short_key(name.data(), name.size()) : 0;
  for (std::size_t i = first_slot(hash);; i = (i + 1) & mask_) {
    const Slot& slot = slots()[i];
    if (slot.tag == 0) return kAbsent;
    if (slot.tag != tag) continue;
    if (is_short ? slot.key == key : same_text(long_names_[slot.key], name)) return slot.value;
  }
}

void NameTable::place(const Slot& slot, std::uint64_t hash) {
  std::size_t i = first_slot(hash);
  while (slots()[i].tag != 0) i = (i + 1) & mask_;
  slots()[i] = slot;
}

void NameTable::add(std::string_view stored, std::uint64_t hash, std::int32_t value) {
  // At most three quarters full: with four slots to a cache line, probes
  // past the first slot are nearly free.
  if (full()) grow();
  std::uint64_t key;
  if (stored.size() <= kShortLength) {
    key = short_key(stored.data(), stored.size());
  } else {
    key = long_names_.size();
    push_back_on_huge_pages(long_names_, stored);
  }
  place(Slot{key, tag_of(hash, stored.size()), value}, hash);
  ++size_;
}

// Slots keep no full hash: it is computed again, from the slot itself for a
// short name.
void NameTable::reserve(std::size_t more) {
  const std::size_t slots = slots_for(size_ + more);
  if (slots > mask_ + 1) grow_to(slots);
}

// Every allocation comes before any member changes: a failed one leaves the
// table as it was.
void NameTable::grow_to(std::size_t slot_count) {
  ZeroedBlock grown = empty_slots(slot_count);
  // Room for as many long names as the slots take: growing in step with the
  // slots copies them once per growth instead of once more in between.
  reserve_on_huge_pages(long_names_, slot_count - slot_count / 4);
  const std::size_t old_count = mask_ + 1;
  const ZeroedBlock old_block = std::exchange(block_, std::move(grown));
  const Slot* old = static_cast<const Slot*>(old_block.data());
  mask_ = slot_count - 1;
  for (std::size_t k = 0; k < old_count; ++k) {
    const Slot& slot = old[k];
    if (slot.tag == 0) continue;
    const std::uint32_t length = slot.tag & 0xff;
    if (length == kLongClass) {
      place(slot, hash(long_names_[slot.key]));
    } else {
      char bytes[kShortLength];
      std::memcpy(bytes, &slot.key, sizeof bytes);
      place(slot, hash(std::string_view(bytes, length)));
    }
  }
}

}  // namespace velquora::cpp_impl

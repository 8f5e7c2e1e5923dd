#include "files/names/name_set.h"

#include <algorithm>
#include <functional>
#include <string>

namespace velquora::cpp_impl {

namespace {

constexpr std::size_t kSmallestCapacity = 16;
// Text blocks start small (most writes rename a few names, if any) and
// double up to the largest size.
constexpr std::size_t kFirstBlockShift = 12;
constexpr std::size_t kLargestBlockShift = 16;

// Names never fill more than half the slots, which keeps probe runs short.
std::size_t capacity_for(std::size_t count) {
  std::size_t capacity = kSmallestCapacity;
  while (capacity / 2 < count) capacity *= 2;
  return capacity;
}

std::size_t hash_of(std::string_view text) { return std::hash<std::string_view>()(text); }

}  // namespace

void NameSet::reserve(std::size_t count) {
  const std::size_t capacity = capacity_for(count);
  if (capacity > capacity_) grow(capacity);
}

std::string_view NameSet::admit(std::string_view text) {
  if (capacity_ / 2 <= size_) grow(capacity_for(size_ + 1));
  std::string_view* slot = find_slot(text, hash_of(text));
  if (slot->data() != nullptr) return {};
  *slot = keep(text);
  ++size_;
  return *slot;
}

std::string_view NameSet::keep(std::string_view text) {
  // Even an empty text gets a place: a null pointer marks an empty slot.
  if (free_size_ < text.size() || free_ == nullptr) {
    const std::size_t shift = std::min(kFirstBlockShift + blocks_.size(), kLargestBlockShift);
    const std::size_t size = std::max(std::size_t{1} << shift, text.size());
    blocks_.emplace_back(new char[size]);
    free_ = blocks_.back().get();
    free_size_ = size;
  }
  char* copy = free_;
  std::char_traits<char>::copy(copy, text.data(), text.size());
  free_ += text.size();
  free_size_ -= text.size();
  return std::string_view(copy, text.size());
}

std::string_view* NameSet::find_slot(std::string_view text, std::size_t hash) const {
  const std::size_t mask = capacity_ - 1;
  for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
    std::string_view& slot = slots_[i];
    if (slot.data() == nullptr || slot == text) return &slot;
  }
}

void NameSet::grow(std::size_t capacity) {
  std::unique_ptr<std::string_view[]> old = std::move(slots_);
  const std::size_t old_capacity = capacity_;
  slots_.reset(new std::string_view[capacity]);
  capacity_ = capacity;
  for (std::size_t i = 0; i < old_capacity; ++i)
    if (old[i].data() != nullptr) *find_slot(old[i], hash_of(old[i])) = old[i];
}

}  // namespace velquora::cpp_impl

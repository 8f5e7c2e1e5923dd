#pragma once

// Large arrays that fill element by element. Each first touch of a 4 KiB
// page is a fault, and on a virtual machine a fault can cost more than the
// work done on the page: a vector of a million rows grown by doubling takes
// tens of thousands of them. Advised memory fills a huge page at a time.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <type_traits>
#include <utility>
#include <vector>

namespace velquora::cpp_impl {

// Advises the huge pages that lie wholly inside the range to be used; ranges
// under four huge pages are left alone. Advice only: memory works the same
// without it.
void advise_huge_pages(const void* data, std::size_t bytes);

// Maps the whole pages inside the range at once, for memory about to be
// filled: one call instead of a fault per page. Advice only, as above.
void populate_pages(void* data, std::size_t bytes);

// Many small allocations in a row: the heap grows under them a stretch at a
// time, and each of its new pages would fault on its first touch. A look
// after each allocation maps what the heap has gained since the last look,
// in one call. Advice only, as above: a heap that grows otherwise (another
// allocator, another arena) is left alone, and so is a gain too large to be
// the allocations' own.
class HeapGrowthMapper {
 public:
  HeapGrowthMapper();
  void map_gained_pages();

 private:
  char* seen_end_;
};

// Room filled an element at a time is mapped this far ahead, a stretch in
// one call: half the cost of a fault per page.
constexpr std::size_t kMappedAhead = 65536;

// Maps the stretch of the vector's room that its next element starts, when
// that element is the first in the stretch.
template <class T>
void map_room_ahead(std::vector<T>& vector) {
  char* const next = reinterpret_cast<char*>(vector.data() + vector.size());
  const std::size_t into = reinterpret_cast<std::uintptr_t>(next) % kMappedAhead;
  if (into >= sizeof(T)) return;
  // The stretch starts inside the element before or at this one: within
  // the vector's memory.
  char* const end = reinterpret_cast<char*>(vector.data() + vector.capacity());
  populate_pages(next - into, std::min<std::size_t>(kMappedAhead, static_cast<std::size_t>(end - (next - into))));
}

// Room for `capacity` elements, the reserved memory advised as above
// before the elements move in, so that their first touch fills huge pages.
// The part they move into is mapped in one call.
template <class T>
void reserve_on_huge_pages(std::vector<T>& vector, std::size_t capacity) {
  static_assert(std::is_nothrow_move_constructible_v<T>, "a failed move would lose elements");
  if (capacity <= vector.capacity()) return;
  std::vector<T> grown;
  grown.reserve(capacity);
  advise_huge_pages(grown.data(), grown.capacity() * sizeof(T));
  populate_pages(grown.data(), vector.size() * sizeof(T));
  grown.insert(grown.end(), std::make_move_iterator(vector.begin()), std::make_move_iterator(vector.end()));
  vector.swap(grown);
}

// Room for `more` elements beyond the size, growing at least twofold as
// push_back would, so that many small additions stay linear overall.
template <class T>
void reserve_more_on_huge_pages(std::vector<T>& vector, std::size_t more) {
  const std::size_t needed = vector.size() + more;
  if (needed > vector.capacity()) reserve_on_huge_pages(vector, std::max(needed, 2 * vector.capacity()));
}

// push_back onto a full vector, growing onto advised memory.
template <class T, class Value>
[[gnu::noinline]] void grow_and_push_back_on_huge_pages(std::vector<T>& vector, Value&& value) {
  reserve_more_on_huge_pages(vector, 1);
  vector.push_back(std::forward<Value>(value));
}

// push_back, growing onto advised memory and mapping the room ahead. The
// growth stays out of line so that the common case is a plain store.
template <class T, class Value>
void push_back_on_huge_pages(std::vector<T>& vector, Value&& value) {
  if (vector.size() == vector.capacity()) return grow_and_push_back_on_huge_pages(vector, std::forward<Value>(value));
  map_room_ahead(vector);
  vector.push_back(std::forward<Value>(value));
}

}  // namespace velquora::cpp_impl

#pragma once

#include <cstddef>
#include <memory>
#include <string_view>
#include <vector>

namespace velquora::cpp_impl {

// A set of names that keeps its own copy of each: the copies sit in large
// blocks of text and the set is one flat array with open addressing, so the
// hundred thousands of names of a write cost no allocation each. Views it
// hands out stay valid, at the same place, while the set lives (also when it
// is moved).
class NameSet {
 public:
  void reserve(std::size_t count);
  // The set's copy of text, entered now; a null view when an equal text is
  // in the set already.
  std::string_view admit(std::string_view text);
  // A copy of text kept with the names, not entered in the set.
  std::string_view keep(std::string_view text);

 private:
  void grow(std::size_t capacity);
  // The slot holding text, or the empty slot where it belongs.
  std::string_view* find_slot(std::string_view text, std::size_t hash) const;

  // Empty slots have a null data pointer; capacity is a power of two.
  std::unique_ptr<std::string_view[]> slots_;
  std::size_t capacity_ = 0;
  std::size_t size_ = 0;
  std::vector<std::unique_ptr<char[]>> blocks_;
  char* free_ = nullptr;
  std::size_t free_size_ = 0;
};

}  // namespace velquora::cpp_impl

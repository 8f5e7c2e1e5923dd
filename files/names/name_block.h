#pragma once

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace velquora::cpp_impl {

// One name space's final names in one block of text, for writers that name
// its elements in no order: a compact block keeps those look-ups in cache.
// When every name is short, each sits in a slot of its own size with its
// length in front, so a look-up is one memory access rather than two.
class NameBlock {
 public:
  template <typename NameOf>
  NameBlock(std::size_t count, NameOf name_of) {
    std::size_t size = 0;
    std::size_t longest = 0;
    for (std::size_t i = 0; i < count; ++i) {
      const std::size_t length = name_of(i).size();
      size += length;
      longest = std::max(longest, length);
    }
    if (longest < kSlotSize) {
      text_.resize(count * kSlotSize);
      for (std::size_t i = 0; i < count; ++i) {
        const std::string_view name = name_of(i);
        char* slot = text_.data() + i * kSlotSize;
        slot[0] = static_cast<char>(name.size());
        name.copy(slot + 1, name.size());
      }
      return;
    }
    text_.reserve(size);
    starts_.reserve(count + 1);
    for (std::size_t i = 0; i < count; ++i) {
      starts_.push_back(text_.size());
      text_ += name_of(i);
    }
    starts_.push_back(text_.size());
  }
  std::string_view operator[](std::size_t i) const {
    if (starts_.empty()) {
      const char* slot = text_.data() + i * kSlotSize;
      return std::string_view(slot + 1, static_cast<unsigned char>(slot[0]));
    }
    return std::string_view(text_.data() + starts_[i], starts_[i + 1] - starts_[i]);
  }

 private:
  static constexpr std::size_t kSlotSize = 16;
  std::string text_;
  std::vector<std::size_t> starts_;  // empty when the names sit in slots
};

}  // namespace velquora::cpp_impl

/*
 * Builds candidate names and keeps the remembered free set exact as the store reports names taken
 * or freed. name_taken and name_freed both go through probed_number, so only canonical names
 * inside [lo_, hi_) change free_. Nothing changes before first_free has activated the cursor.
 * reset returns the cursor to that inactive state.
 */
#include "core/numbered_name_cursor.h"

#include <charconv>
#include <utility>

namespace velquora::cpp_impl {

NumberedNameCursor::NumberedNameCursor(std::string prefix) : prefix_(std::move(prefix)) {}

void NumberedNameCursor::reset() {
  active_ = false;
  lo_ = hi_ = 0;
  free_.clear();
}

std::string NumberedNameCursor::candidate(std::int32_t n) const {
  char digits[16];
  // Sixteen bytes hold any int32 in decimal; the longest, -2147483648, is eleven characters.
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string name;
  name.reserve(prefix_.size() + 1 + static_cast<std::size_t>(end - digits));
  name += prefix_;
  name += '#';
  name.append(digits, end);
  return name;
}

std::int32_t NumberedNameCursor::probed_number(std::string_view name) const {
  // The size test requires at least one character after the '#'.
  if (!active_ || name.size() <= prefix_.size() + 1) return -1;
  if (name.compare(0, prefix_.size(), prefix_) != 0 || name[prefix_.size()] != '#') return -1;
  const std::string_view digits = name.substr(prefix_.size() + 1);
  // Only the canonical spelling is a candidate: "x#07" is not "x#7".
  if (digits.size() > 1 && digits[0] == '0') return -1;
  std::int32_t n = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  if (error != std::errc() || end != digits.data() + digits.size() || n < lo_ || n >= hi_) {
    return -1;
  }
  return n;
}

void NumberedNameCursor::name_taken(std::string_view name) {
  const std::int32_t n = probed_number(name);
  // Erasing a number absent from free_ does nothing, so a repeated report leaves the set
  // unchanged.
  if (n >= 0) free_.erase(n);
}

void NumberedNameCursor::name_freed(std::string_view name) {
  const std::int32_t n = probed_number(name);
  // A set keeps one copy, so freeing the same name twice stores its number once.
  if (n >= 0) free_.insert(n);
}

}  // namespace velquora::cpp_impl

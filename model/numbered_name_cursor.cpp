/*
 * Counts live names per number, in a flat vector for small numbers and a hash map beyond, and
 * keeps free_ equal to the untaken numbers of the probed range [lo_, hi_). name_taken and
 * name_freed update the counts and that set together, and probe fills the set as first_free widens
 * the range. reset also returns the vector's memory and clears probed_, so the next first_free
 * starts a new range.
 */
#include "model/numbered_name_cursor.h"

#include <algorithm>
#include <charconv>
#include <utility>

namespace velquora::cpp_impl {

namespace {

// Numbers below this, or below a few times the live names, are counted in the
// flat vector: it then never costs more than a few entries per name.
constexpr std::int64_t kNearBase = 65536;
constexpr std::int64_t kNearPerName = 4;

}  // namespace

NumberedNameCursor::NumberedNameCursor(std::string prefix) : prefix_(std::move(prefix)) {}

void NumberedNameCursor::activate() {
  reset();
  active_ = true;
}

void NumberedNameCursor::reset() {
  active_ = false;
  probed_ = false;
  near_.clear();
  near_.shrink_to_fit();
  far_.clear();
  live_names_ = 0;
  lo_ = hi_ = 0;
  free_.clear();
}

// Sixteen bytes hold any 32-bit value, whose longest form "-2147483648" has 11 characters; for
// prefix "x" and n = 7 the name is "x#7".
std::string NumberedNameCursor::candidate(std::int32_t n) const {
  char digits[16];
  const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
  std::string name;
  name.reserve(prefix_.size() + 1 + static_cast<std::size_t>(end - digits));
  name += prefix_;
  name += '#';
  name.append(digits, end);
  return name;
}

std::int32_t NumberedNameCursor::number_of(std::string_view name) const {
  if (name.size() <= prefix_.size() + 1) return -1;
  if (name.compare(0, prefix_.size(), prefix_) != 0 || name[prefix_.size()] != '#') return -1;
  const std::string_view digits = name.substr(prefix_.size() + 1);
  // Only the canonical spelling is a candidate: "x#07" is not "x#7".
  if (digits.size() > 1 && digits[0] == '0') return -1;
  // A sign or other non-digit first character gives -1, so "x#-5" is not read as number -5 by
  // from_chars.
  if (digits[0] < '0' || digits[0] > '9') return -1;
  std::int32_t n = -1;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), n);
  // An out-of-range value such as "x#99999999999", or trailing text as in "x#7a", gives -1.
  if (error != std::errc() || end != digits.data() + digits.size()) return -1;
  return n;
}

bool NumberedNameCursor::taken(std::int32_t n) const {
  // A negative n converts to a huge size and falls through to the map.
  if (static_cast<std::size_t>(n) < near_.size()) return near_[static_cast<std::size_t>(n)] > 0;
  if (far_.empty()) return false;
  const auto found = far_.find(n);
  return found != far_.end() && found->second > 0;
}

std::int32_t& NumberedNameCursor::holders(std::int32_t n) {
  const auto size = static_cast<std::int64_t>(near_.size());
  if (n < size) return near_[static_cast<std::size_t>(n)];
  // With no live names the limit is 65536: n = 10 on an empty vector grows it to 11 entries, n =
  // 11 then doubles it to 22, and n = 70000 is counted in far_.
  const std::int64_t limit = kNearBase + kNearPerName * live_names_;
  if (n >= limit) return far_[n];
  // Grow geometrically and move the far counts the vector now covers.
  const std::int64_t grown = std::min(limit, std::max<std::int64_t>(n + 1, 2 * size));
  near_.resize(static_cast<std::size_t>(grown), 0);
  for (auto it = far_.begin(); it != far_.end();) {
    if (it->first < grown) {
      near_[static_cast<std::size_t>(it->first)] = it->second;
      it = far_.erase(it);
    } else {
      ++it;
    }
  }
  return near_[static_cast<std::size_t>(n)];
}

void NumberedNameCursor::name_taken(std::int32_t n) {
  ++live_names_;
  // Only the first holder of n can take it out of free_, and only if n lies in the probed range.
  if (++holders(n) == 1 && n >= lo_ && n < hi_) free_.erase(n);
}

void NumberedNameCursor::name_freed(std::int32_t n) {
  // A number with no counted holder is ignored, so no count goes below zero and no map entry is
  // made for it.
  if (!taken(n)) return;
  std::int32_t& count = holders(n);
  --live_names_;
  if (--count == 0) {
    if (static_cast<std::size_t>(n) >= near_.size()) far_.erase(n);
    if (n >= lo_ && n < hi_) free_.insert(n);
  }
}

void NumberedNameCursor::probe(std::int32_t n) {
  // Reached only from first_free, for numbers it newly adds to the probed range.
  if (!taken(n)) free_.insert(n);
}

}  // namespace velquora::cpp_impl

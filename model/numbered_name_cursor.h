#pragma once

// Knows which numbers n the live names "<prefix>#<n>" of one store use, and
// finds the first free one at or above a starting number without probing the
// same numbers again on every call.
//
// A store that removes and re-adds elements asks for "the first free x#n from
// the current count upward" on every unnamed add. The names in use are
// counted by number (a flat vector for numbers near the store's size, a hash
// map for the rare far ones), so a probe is an array read instead of a look-up
// by name. Probing from the count each time would still cost one probe per
// removal per add; the cursor therefore remembers a range [lo, hi) of numbers
// it has probed and keeps the free ones of that range in an ordered set. The
// store reports every name that becomes taken or free, so the answers are
// exactly those of probing from the count. Each number is probed again only
// after the count drops below everything probed so far, which costs one probe
// per removal.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace velquora::cpp_impl {

class NumberedNameCursor {
 public:
  // prefix without the '#': "x" or "C".
  explicit NumberedNameCursor(std::string prefix);

  const std::string& prefix() const { return prefix_; }
  // Whether the names in use are being counted; until the store activates
  // the cursor, name changes are not reported to it.
  bool active() const { return active_; }
  // Starts counting from nothing; the store then reports its live names.
  void activate();
  // Forgets everything (the store was reset or retired).
  void reset();

  // The number of a name of the form "<prefix>#<n>" (n in canonical decimal,
  // within 32 bits), or -1 for any other name.
  std::int32_t number_of(std::string_view name) const;

  // A live name with number n (>= 0) appeared or went away.
  void name_taken(std::int32_t n);
  void name_freed(std::int32_t n);

  // Whether a live name has number n.
  bool taken(std::int32_t n) const;

  // The smallest n >= from that no live name has and `taken_elsewhere(n)`
  // does not claim. The cursor must be active.
  template <class TakenElsewhere>
  std::int32_t first_free(std::int32_t from, TakenElsewhere&& taken_elsewhere);

  // "<prefix>#<n>".
  std::string candidate(std::int32_t n) const;

 private:
  // Live names per number: near_[n] below its size, far_ above.
  std::int32_t& holders(std::int32_t n);
  void probe(std::int32_t n);

  std::string prefix_;
  bool active_ = false;
  std::vector<std::int32_t> near_;
  std::unordered_map<std::int32_t, std::int32_t> far_;
  std::int64_t live_names_ = 0;
  std::int32_t lo_ = 0;
  std::int32_t hi_ = 0;
  // Numbers in [lo_, hi_) that no live name has.
  std::set<std::int32_t> free_;
  bool probed_ = false;
};

template <class TakenElsewhere>
std::int32_t NumberedNameCursor::first_free(std::int32_t from, TakenElsewhere&& taken_elsewhere) {
  if (!probed_) {
    probed_ = true;
    lo_ = hi_ = from;
  }
  // Extend the probed range to cover `from`; numbers below lo_ become
  // reachable only through removals, so this costs one probe per removal.
  for (std::int32_t n = lo_ - 1; n >= from; --n) probe(n);
  if (from < lo_) lo_ = from;
  for (std::int32_t n = hi_; n < from; ++n) probe(n);
  if (from > hi_) hi_ = from;

  for (auto it = free_.lower_bound(from); it != free_.end(); ++it) {
    if (!taken_elsewhere(*it)) return *it;
  }
  for (std::int32_t n = hi_;; ++n) {
    if (taken(n)) {
      hi_ = n + 1;
      continue;
    }
    if (taken_elsewhere(n)) {
      free_.insert(n);
      hi_ = n + 1;
      continue;
    }
    hi_ = n;
    return n;
  }
}

}  // namespace velquora::cpp_impl

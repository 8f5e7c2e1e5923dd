#pragma once

// Finds the first free name "<prefix>#<n>" with n at or above a starting
// number without probing the same numbers again on every call.
//
// A store that removes and re-adds elements asks for "the first free x#n from
// the current count upward" on every unnamed add. Probing from the count each
// time costs one look-up per removal per add. The cursor instead remembers a
// range [lo, hi) of numbers whose names it has looked up, and keeps the free
// ones of that range in an ordered set; the store reports every name that
// becomes taken or free, so the remembered state stays exact and the answers
// are those of probing from the start. Each number is probed again only after
// the count drops below everything probed so far, which costs one look-up per
// removal.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>

namespace velquora::cpp_impl {

class NumberedNameCursor {
 public:
  // prefix without the '#': "x" or "C".
  explicit NumberedNameCursor(std::string prefix);

  const std::string& prefix() const { return prefix_; }
  // Whether any number has been probed; until then name changes are ignored.
  bool active() const { return active_; }

  // Forgets everything probed (the store was reset or retired).
  void reset();

  // The smallest n >= from whose name `taken_in_store` reports free and
  // `taken_elsewhere` accepts. Both are callables over the candidate text.
  template <class TakenInStore, class TakenElsewhere>
  std::int32_t first_free(std::int32_t from, TakenInStore&& taken_in_store,
                          TakenElsewhere&& taken_elsewhere);

  // The store's own names changed. Names that are not "<prefix>#<n>" in the
  // probed range are ignored.
  void name_taken(std::string_view name);
  void name_freed(std::string_view name);

  // "<prefix>#<n>".
  std::string candidate(std::int32_t n) const;

 private:
  // The number of a name of the form "<prefix>#<n>" (n in canonical decimal)
  // inside the probed range, or -1.
  std::int32_t probed_number(std::string_view name) const;

  std::string prefix_;
  bool active_ = false;
  std::int32_t lo_ = 0;
  std::int32_t hi_ = 0;
  // Numbers in [lo_, hi_) whose names the store does not hold.
  std::set<std::int32_t> free_;
};

template <class TakenInStore, class TakenElsewhere>
std::int32_t NumberedNameCursor::first_free(std::int32_t from, TakenInStore&& taken_in_store,
                                            TakenElsewhere&& taken_elsewhere) {
  if (!active_) {
    active_ = true;
    lo_ = hi_ = from;
  }
  // Extend the probed range to cover `from`; numbers below lo_ become
  // reachable only through removals, so this costs one probe per removal.
  for (std::int32_t n = lo_ - 1; n >= from; --n) {
    if (!taken_in_store(candidate(n))) free_.insert(n);
  }
  if (from < lo_) lo_ = from;
  for (std::int32_t n = hi_; n < from; ++n) {
    if (!taken_in_store(candidate(n))) free_.insert(n);
  }
  if (from > hi_) hi_ = from;

  for (auto it = free_.lower_bound(from); it != free_.end(); ++it) {
    if (!taken_elsewhere(candidate(*it))) return *it;
  }
  for (std::int32_t n = hi_;; ++n) {
    const std::string name = candidate(n);
    if (taken_in_store(name)) {
      hi_ = n + 1;
      continue;
    }
    if (taken_elsewhere(name)) {
      free_.insert(n);
      hi_ = n + 1;
      continue;
    }
    hi_ = n;
    return n;
  }
}

}  // namespace velquora::cpp_impl

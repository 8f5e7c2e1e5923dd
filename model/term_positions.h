#pragma once

// A handle's index from a term's key (its variable, or its unordered pair of
// variables) to the position of the first term with that key, so that adding
// terms one at a time costs constant time each.
//
// The index reflects only the changes made through its own handle; the same
// terms may also change through other views, the model or a constraint. A
// mapped position is therefore checked (in range, same key) before it is
// trusted, and the index is rebuilt whenever the vector's size is not the one
// it last saw.

#include <cstdint>
#include <optional>
#include <unordered_map>
#include <vector>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

inline std::uint64_t term_key(const record::LinearTerm& term) { return static_cast<std::uint32_t>(term.index); }

// The unordered pair {first, second}.
inline std::uint64_t pair_key(std::int32_t first, std::int32_t second) {
  const auto a = static_cast<std::uint32_t>(first < second ? first : second);
  const auto b = static_cast<std::uint32_t>(first < second ? second : first);
  return (static_cast<std::uint64_t>(a) << 32) | b;
}
inline std::uint64_t term_key(const record::QuadTerm& term) { return pair_key(term.index1, term.index2); }

template <class Term>
class TermPositions {
 public:
  // Position of the first term with `key`, or -1.
  std::int32_t find(const std::vector<Term>& terms, std::uint64_t key) {
    // A row of a few terms is searched faster than a map is built. The map
    // is dropped meanwhile: it could not notice changes made elsewhere that
    // leave the size it last saw.
    if (terms.size() <= kScanLimit) {
      map_.reset();
      return scan(terms, key);
    }
    if (!map_ || synced_size_ != terms.size()) build(terms);
    std::int32_t position = lookup(key);
    if (position >= 0 && !holds(terms, position, key)) {
      build(terms);
      position = lookup(key);
    }
    return position;
  }

  // Appends `term`; a key already indexed keeps its first position.
  void append(std::vector<Term>& terms, const Term& term) {
    drop_if_stale(terms);
    if (terms.capacity() == 0) terms.reserve(kFirstCapacity);
    terms.push_back(term);
    if (!map_) return;
    if (!map_->emplace(term_key(term), static_cast<std::int32_t>(terms.size() - 1)).second) {
      has_duplicates_ = true;
    }
    synced_size_ = terms.size();
  }

  // Removes the term at `position` by moving the last term into its place.
  void remove(std::vector<Term>& terms, std::int32_t position) {
    const auto p = static_cast<std::size_t>(position);
    const std::size_t last = terms.size() - 1;
    drop_if_stale(terms);
    if (map_) {
      const auto removed = map_->find(term_key(terms[p]));
      if (removed != map_->end() && removed->second == position) {
        // Another term with the same key may remain; only a rebuild finds it.
        if (has_duplicates_) {
          map_.reset();
        } else {
          map_->erase(removed);
        }
      }
      if (map_ && p != last) {
        const auto moved = map_->find(term_key(terms[last]));
        // The moved term becomes the first of its key when it lands before
        // the one the map knew.
        if (moved != map_->end() && moved->second > position) moved->second = position;
      }
    }
    if (p != last) terms[p] = terms[last];
    terms.pop_back();
    synced_size_ = terms.size();
  }

 private:
  static constexpr std::size_t kScanLimit = 16;
  static constexpr std::size_t kFirstCapacity = 4;

  static std::int32_t scan(const std::vector<Term>& terms, std::uint64_t key) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (term_key(terms[i]) == key) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  // Changes made elsewhere would go unnoticed once the size is synced again.
  void drop_if_stale(const std::vector<Term>& terms) {
    if (map_ && synced_size_ != terms.size()) map_.reset();
  }

  void build(const std::vector<Term>& terms) {
    map_.emplace();
    map_->reserve(terms.size());
    has_duplicates_ = false;
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (!map_->emplace(term_key(terms[i]), static_cast<std::int32_t>(i)).second) has_duplicates_ = true;
    }
    synced_size_ = terms.size();
  }

  std::int32_t lookup(std::uint64_t key) const {
    const auto found = map_->find(key);
    return found != map_->end() ? found->second : -1;
  }

  static bool holds(const std::vector<Term>& terms, std::int32_t position, std::uint64_t key) {
    return static_cast<std::size_t>(position) < terms.size() &&
           term_key(terms[static_cast<std::size_t>(position)]) == key;
  }

  std::optional<std::unordered_map<std::uint64_t, std::int32_t>> map_;
  std::size_t synced_size_ = 0;
  bool has_duplicates_ = false;
};

}  // namespace velquora::cpp_impl

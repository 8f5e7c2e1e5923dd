#pragma once

// A handle's index from a term's key (its variable, or its unordered pair of
// variables) to the position of the first term with that key, so that adding
// terms one at a time costs constant time each.
//
// The index reflects only the changes made through its own handle; the same
// terms may also change through other views, the model or a constraint. A
// mapped position is therefore checked (in range, same key) before it is
// trusted, and the index is rebuilt whenever the vector's size is not the one
// it last saw. Most expressions never build the index, so a handle without
// one holds a single null pointer.

#include <cstdint>
#include <memory>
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
      index_.reset();
      return scan(terms, key);
    }
    if (!index_ || index_->synced_size != terms.size()) build(terms);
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
    terms.push_back(term);
    if (!index_) return;
    if (!index_->map.emplace(term_key(term), static_cast<std::int32_t>(terms.size() - 1)).second) {
      index_->has_duplicates = true;
    }
    index_->synced_size = terms.size();
  }

  // Removes the term at `position` by moving the last term into its place.
  void remove(std::vector<Term>& terms, std::int32_t position) {
    const auto p = static_cast<std::size_t>(position);
    const std::size_t last = terms.size() - 1;
    drop_if_stale(terms);
    if (index_) {
      auto& map = index_->map;
      const auto removed = map.find(term_key(terms[p]));
      if (removed != map.end() && removed->second == position) {
        // Another term with the same key may remain; only a rebuild finds it.
        if (index_->has_duplicates) {
          index_.reset();
        } else {
          map.erase(removed);
        }
      }
      if (index_ && p != last) {
        const auto moved = map.find(term_key(terms[last]));
        // The moved term becomes the first of its key when it lands before
        // the one the map knew.
        if (moved != map.end() && moved->second > position) moved->second = position;
      }
    }
    if (p != last) terms[p] = terms[last];
    terms.pop_back();
    if (index_) index_->synced_size = terms.size();
  }

 private:
  static constexpr std::size_t kScanLimit = 16;

  struct Index {
    std::unordered_map<std::uint64_t, std::int32_t> map;
    std::size_t synced_size = 0;
    bool has_duplicates = false;
  };

  static std::int32_t scan(const std::vector<Term>& terms, std::uint64_t key) {
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (term_key(terms[i]) == key) return static_cast<std::int32_t>(i);
    }
    return -1;
  }

  // Changes made elsewhere would go unnoticed once the size is synced again.
  void drop_if_stale(const std::vector<Term>& terms) {
    if (index_ && index_->synced_size != terms.size()) index_.reset();
  }

  void build(const std::vector<Term>& terms) {
    index_ = std::make_unique<Index>();
    index_->map.reserve(terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) {
      if (!index_->map.emplace(term_key(terms[i]), static_cast<std::int32_t>(i)).second) {
        index_->has_duplicates = true;
      }
    }
    index_->synced_size = terms.size();
  }

  std::int32_t lookup(std::uint64_t key) const {
    const auto found = index_->map.find(key);
    return found != index_->map.end() ? found->second : -1;
  }

  static bool holds(const std::vector<Term>& terms, std::int32_t position, std::uint64_t key) {
    return static_cast<std::size_t>(position) < terms.size() &&
           term_key(terms[static_cast<std::size_t>(position)]) == key;
  }

  std::unique_ptr<Index> index_;
};

}  // namespace velquora::cpp_impl

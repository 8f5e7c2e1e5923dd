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
//
// The index is an open-addressing table at most half full: a term costs 8
// to 16 bytes of it (twice that for a pair), where a node map costs about
// 40 bytes and an allocation per term.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <type_traits>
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
    index_->insert(term_key(term), static_cast<std::int32_t>(terms.size() - 1));
    index_->synced_size = terms.size();
  }

  // Removes the term at `position` by moving the last term into its place.
  void remove(std::vector<Term>& terms, std::int32_t position) {
    const auto p = static_cast<std::size_t>(position);
    const std::size_t last = terms.size() - 1;
    drop_if_stale(terms);
    if (index_) {
      const std::size_t removed = index_->slot_of(term_key(terms[p]));
      if (index_->slots[removed].position == position) {
        // Another term with the same key may remain; only a rebuild finds it.
        if (index_->has_duplicates) {
          index_.reset();
        } else {
          index_->erase(removed);
        }
      }
      if (index_ && p != last) {
        Slot& moved = index_->slots[index_->slot_of(term_key(terms[last]))];
        // The moved term becomes the first of its key when it lands before
        // the one the index knew (an empty slot holds -1).
        if (moved.position > position) moved.position = position;
      }
    }
    if (p != last) terms[p] = terms[last];
    terms.pop_back();
    if (index_) index_->synced_size = terms.size();
  }

 private:
  static constexpr std::size_t kScanLimit = 16;

  // A variable's key fits 32 bits, a pair's takes 64.
  using Key = std::conditional_t<std::is_same_v<Term, record::LinearTerm>, std::uint32_t, std::uint64_t>;
  struct Slot {
    Key key;
    std::int32_t position;  // -1: empty
  };

  // Linear probing from a multiplicative hash of the key.
  struct Index {
    explicit Index(std::size_t terms) {
      std::size_t count = 64;
      while (count < 2 * terms) count *= 2;
      slots.assign(count, Slot{0, -1});
      while (std::size_t{1} << (64 - shift) < count) --shift;
    }

    std::size_t mask() const { return slots.size() - 1; }
    std::size_t home(std::uint64_t key) const {
      return static_cast<std::size_t>((key * 0x9e3779b97f4a7c15ull) >> shift);
    }

    // The slot of `key`, or the empty slot where it would go.
    std::size_t slot_of(std::uint64_t key) const {
      std::size_t i = home(key);
      while (slots[i].position >= 0 && slots[i].key != key) i = (i + 1) & mask();
      return i;
    }

    // A key already indexed keeps its position.
    void insert(std::uint64_t key, std::int32_t position) {
      if (2 * (used + 1) > slots.size()) grow();
      Slot& slot = slots[slot_of(key)];
      if (slot.position >= 0) {
        has_duplicates = true;
        return;
      }
      slot = Slot{static_cast<Key>(key), position};
      ++used;
    }

    // Empties slot `i` and moves back the slots after it that a probe would
    // no longer reach.
    void erase(std::size_t i) {
      slots[i].position = -1;
      --used;
      for (std::size_t j = (i + 1) & mask(); slots[j].position >= 0; j = (j + 1) & mask()) {
        if (((j - home(slots[j].key)) & mask()) < ((j - i) & mask())) continue;
        slots[i] = slots[j];
        slots[j].position = -1;
        i = j;
      }
    }

    void grow() {
      Index larger(slots.size());
      for (const Slot& slot : slots) {
        if (slot.position >= 0) larger.slots[larger.slot_of(slot.key)] = slot;
      }
      slots.swap(larger.slots);
      shift = larger.shift;
    }

    std::vector<Slot> slots;
    unsigned shift = 64;
    std::size_t used = 0;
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
    index_ = std::make_unique<Index>(terms.size());
    for (std::size_t i = 0; i < terms.size(); ++i) index_->insert(term_key(terms[i]), static_cast<std::int32_t>(i));
    index_->synced_size = terms.size();
  }

  std::int32_t lookup(std::uint64_t key) const { return index_->slots[index_->slot_of(key)].position; }

  static bool holds(const std::vector<Term>& terms, std::int32_t position, std::uint64_t key) {
    return static_cast<std::size_t>(position) < terms.size() &&
           term_key(terms[static_cast<std::size_t>(position)]) == key;
  }

  std::unique_ptr<Index> index_;
};

}  // namespace velquora::cpp_impl

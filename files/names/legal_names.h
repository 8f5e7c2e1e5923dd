#pragma once

// The legal names of one write, kept lean: most names of a model are legal
// and distinct as the names holder stores them, and those cost one bit each
// (per element and per holder id); only renamed and defaulted names are
// stored. The names given, and the renaming report, are those that
// assign_legal_name gives element by element.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <unordered_set>
#include <utility>
#include <vector>

#include "core/logger.h"
#include "files/names/name_legalization.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

// The names holder read under one shared lock, taken for a whole write
// rather than per name.
class HolderNames {
 public:
  HolderNames();
  // The stored text of the id up to its first NUL, or null for no name.
  // Inline: the writers ask it for every entry they write.
  const char* text(std::int32_t id) const {
    if (id < 0 || static_cast<std::size_t>(id) >= holder_.index.size()) return nullptr;
    const auto& at = holder_.index[static_cast<std::size_t>(id)];
    return holder_.blocks[at.block]->data.data() + at.offset;
  }
  // The id the holder finds the text under, or -1.
  std::int32_t find(std::string_view text) const;
  // The one id of all that hold this text: ids are told apart by a bit each.
  std::int32_t distinct_id(std::int32_t id, std::string_view text) const { return all_distinct_ ? id : find(text); }
  std::size_t id_count() const;
  // Ends the look-ups: texts taken from the holder stay valid, but no more
  // are read.
  void release() { lock_.unlock(); }

 private:
  std::shared_lock<std::shared_mutex> lock_;
  const VelquoraNamesHolder& holder_;
  bool all_distinct_;
};

// The holder ids [first, last) that a name space's elements are named by.
struct IdRange {
  std::int32_t first = 0;
  std::int32_t last = 0;
};

// The names of one name space (columns; objective and rows), given in
// element order.
class LazyNameSpace : private ExternalNames {
 public:
  // `ids` covers the elements' holder names: their bits cost memory only for
  // that range, not for every id of the holder.
  LazyNameSpace(const HolderNames& holder, std::size_t elements, IdRange ids);
  LazyNameSpace(const LazyNameSpace&) = delete;
  LazyNameSpace& operator=(const LazyNameSpace&) = delete;

  // Names the next element: `id` is its holder name (-1 for none), and
  // `prefix` with its position makes the default name.
  void add(std::int32_t id, const char* prefix);
  // Names an element outside the numbered ones (the objective).
  LegalName add_single(std::string_view candidate);
  // Ends the naming: the record of names in use goes, the names given stay.
  void finish();

  std::string_view name(std::size_t element, std::int32_t id) const {
    return is_renamed(element) ? renamed_name(element).name : holder_.text(id);
  }
  LegalName entry(std::size_t element, std::int32_t id) const {
    return is_renamed(element) ? renamed_name(element) : LegalName{holder_.text(id), {}};
  }
  // The elements that had to change, with the names given, in order.
  const std::vector<std::pair<std::uint32_t, LegalName>>& renamed() const { return renamed_; }

 private:
  bool is_renamed(std::size_t element) const { return (renamed_bits_[element >> 6] >> (element & 63) & 1) != 0; }
  bool taken(std::string_view text) const override;
  void mark(std::string_view text) override;
  const LegalName& renamed_name(std::size_t element) const;
  // Whether the id's text is a name given here.
  bool id_taken(std::int32_t id) const;
  void take_id(std::int32_t id);

  const HolderNames& holder_;
  std::size_t added_ = 0;
  std::vector<std::uint64_t> renamed_bits_;  // per element
  IdRange ids_;
  std::vector<std::uint64_t> taken_ids_;            // per id of ids_
  std::unordered_set<std::int32_t> taken_outside_;  // taken ids outside ids_
  std::vector<std::pair<std::uint32_t, LegalName>> renamed_;
  LegalNameSet names_;  // the texts of renamed_
  std::string scratch_;
};

// Every name of a write: columns, objective and rows, general constraints.
class LegalNames {
 public:
  explicit LegalNames(const record::Model& model);

  std::string_view column(std::size_t c) const { return columns_.name(c, model_.variables[c].name_id); }
  std::string_view row(std::size_t r) const { return rows_.name(r, model_.constraints[r].expression.name_id); }
  std::string_view objective() const { return objective_.name; }
  std::string_view general_constraint(std::size_t g) const { return general_constraints_[g].name; }
  // For the tests: each name with the one it had when it had to change.
  LegalName column_entry(std::size_t c) const { return columns_.entry(c, model_.variables[c].name_id); }
  LegalName row_entry(std::size_t r) const { return rows_.entry(r, model_.constraints[r].expression.name_id); }
  const LegalName& objective_entry() const { return objective_; }
  const LegalName& general_constraint_entry(std::size_t g) const { return general_constraints_[g]; }

  // Ends reading the holder (see HolderNames::release); the names that had
  // to change are still reported.
  void release_holder() { holder_.release(); }
  // Logs the names that had to change (columns; then objective, rows and
  // general constraints), at most three of each list with the count of the
  // rest. The log may be a program's callback, so the holder must be
  // released first.
  void report(const VelquoraLogOptions& log) const;

 private:
  const record::Model& model_;
  HolderNames holder_;
  LazyNameSpace columns_;
  LazyNameSpace rows_;
  LegalName objective_;
  LegalNameSet general_constraint_names_;
  std::vector<LegalName> general_constraints_;
};

}  // namespace velquora::cpp_impl

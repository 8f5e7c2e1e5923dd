#pragma once

// One kind of model element (variables or constraint rows) as the builder
// keeps it beside the plain record's vector: which records are removed, the
// order in which the model shows the live ones, and a name-to-position map
// built on first use.
//
// A record position is the place of a record in the vector; it never changes
// and is never reused. An index is a place in the visible order; a removal
// moves the last visible element into the removed element's index.

#include <atomic>
#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "core/numbered_name_cursor.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Where each record kind keeps its name id.
inline std::int32_t& record_name_id(Variable& record) { return record.name_id; }
inline std::int32_t& record_name_id(Constraint& record) { return record.expression.name_id; }

template <class Record>
class ElementStore {
 public:
  // default_prefix_of_store: the element prefix of this store's default
  // names, "x" or "C".
  explicit ElementStore(const char* default_prefix_of_store);
  ElementStore(const ElementStore&) = delete;
  ElementStore& operator=(const ElementStore&) = delete;

  // Starts over on `vector`: nothing removed, index = position.
  void reset(std::vector<Record>& vector);
  // Retires the store: every record reads as removed and the count is 0.
  void clear_name_index();

  std::int32_t count() const { return static_cast<std::int32_t>(visible.size()); }
  std::int32_t record_count() const { return static_cast<std::int32_t>(removed.size()); }
  // In range and not removed; never reads outside the marks.
  bool is_live(std::int32_t position) const {
    return position >= 0 && position < record_count() && removed[static_cast<std::size_t>(position)] == 0;
  }

  // In range and carrying the removed mark.
  bool is_removed(std::int32_t position) const {
    return position >= 0 && position < record_count() && removed[static_cast<std::size_t>(position)] != 0;
  }

  // The record at `position`; 110 out of range, 111 removed.
  Record& live_record(std::int32_t position);
  // The record position of the element with index `index`; 110 out of range.
  std::int32_t position_of(std::int32_t index) const;

  // Record position of the live element named `name`, or -1.
  std::int32_t find(std::string_view name);

  // Appends `record` named by `name_id` (a valid id); returns its position.
  std::int32_t append(Record&& record, std::int32_t name_id);
  // Marks the record removed; 110 out of range; nothing for a removed one.
  void remove(std::int32_t position);
  // Gives the live record at `position` the name `name_id`.
  void rename(std::int32_t position, std::int32_t name_id);

  // The first "<prefix>#<n>" from the current count upward that no element of
  // this store has and `taken_elsewhere` does not claim.
  template <class TakenElsewhere>
  std::string make_unique_name(std::string_view prefix, TakenElsewhere&& taken_elsewhere);
  std::string make_unique_name(std::string_view prefix) {
    return make_unique_name(prefix, [](const std::string&) { return false; });
  }

  // Names-holder id of the name of a record about to be added unnamed.
  std::int32_t default_name_id(const char* prefix);

  std::unordered_map<std::string_view, std::int32_t> name_map;
  std::atomic<bool> name_map_built{false};
  std::mutex name_map_mutex;
  bool default_names_only = true;
  std::string default_prefix;
  std::vector<std::uint8_t> removed;
  std::int32_t removed_count = 0;
  std::vector<std::int32_t> visible;
  std::vector<std::int32_t> visible_index;
  std::vector<Record>* records = nullptr;

 private:
  void build_name_map();
  // Keep the map and the default-name cursor in step with a name change.
  void name_entered(std::int32_t name_id, std::int32_t position);
  void name_left(std::int32_t name_id);

  NumberedNameCursor cursor_;
};

template <class Record>
template <class TakenElsewhere>
std::string ElementStore<Record>::make_unique_name(std::string_view prefix,
                                                   TakenElsewhere&& taken_elsewhere) {
  const auto taken_here = [this](const std::string& name) { return find(name) >= 0; };
  if (prefix == cursor_.prefix()) {
    return cursor_.candidate(cursor_.first_free(count(), taken_here, taken_elsewhere));
  }
  // Other prefixes (a taken user name such as "c1") probe from the count.
  NumberedNameCursor once{std::string(prefix)};
  return once.candidate(once.first_free(count(), taken_here, taken_elsewhere));
}

extern template class ElementStore<Variable>;
extern template class ElementStore<Constraint>;

}  // namespace velquora::cpp_impl

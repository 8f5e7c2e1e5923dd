#pragma once

// One kind of model element (variables or constraint rows) as the builder
// keeps it beside the plain record's vector: which records are removed, the
// order in which the model shows the live ones, a name-to-position map
// built on first look-up by name, and the numbers of the names "<prefix>#n"
// in use, counted once the first unnamed element needs a free one. Unnamed
// adds thus never hash a name, and named adds of names new to the process
// never build the map. An unnamed element named "<prefix>#<its position>"
// keeps kPendingName in its record until its name is asked for or written:
// a million-element model then costs no million entries in the names holder
// unless its names are used.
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

#include "core/default_names.h"
#include "model/numbered_name_cursor.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Where each record kind keeps its name id.
inline std::int32_t& record_name_id(record::Variable& record) { return record.name_id; }
inline std::int32_t& record_name_id(record::Constraint& record) { return record.expression.name_id; }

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

  // The record at `position`; kBadIndexMessage out of range, kRemovedMessage
  // removed.
  Record& live_record(std::int32_t position);
  // The record position of the element with index `index`; kBadIndexMessage out
  // of range.
  std::int32_t position_of(std::int32_t index) const;

  // Record position of the live element named `name`, or -1.
  std::int32_t find(std::string_view name);

  // `append`'s number argument when the caller does not know whether the
  // name is "<prefix>#<n>".
  static constexpr std::int32_t kUnknownNumber = -2;

  // A record's name id meaning "<prefix>#<its position>", not yet entered
  // in the names holder.
  static constexpr std::int32_t kPendingName = -2;
  // The names-holder id of the live or removed record's name, entering a
  // pending one.
  std::int32_t name_id(std::int32_t position);
  // Enters every pending name in the names holder: the records' ids are then
  // all real, as writers need them.
  void enter_pending_names();

  // Appends `record` named by `name_id` (a valid id); returns its position.
  // `number` is n when the name is "<prefix>#<n>" of this store's prefix, -1
  // when it is known not to be.
  std::int32_t append(Record&& record, std::int32_t name_id, std::int32_t number = kUnknownNumber);
  // Marks the record removed; kBadIndexMessage out of range; nothing for a
  // removed one.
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

  // The same for this store's own prefix, as a names-holder id and the
  // number n, without building the name map.
  struct NumberedName {
    std::int32_t id;
    std::int32_t number;
  };
  template <class TakenElsewhere>
  NumberedName first_free_default_name(TakenElsewhere&& taken_elsewhere) {
    const std::int32_t n = first_free_number([&](std::int32_t k) { return taken_elsewhere(cursor_.candidate(k)); });
    return {new_record_name_id(n), n};
  }
  NumberedName first_free_default_name() {
    const std::int32_t n = first_free_number([](std::int32_t) { return false; });
    return {new_record_name_id(n), n};
  }

  // Names-holder id of the name of a record about to be added unnamed.
  std::int32_t default_name_id(std::string_view element);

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
  // Starts counting the numbered names in use, from the live records.
  void activate_cursor();
  template <class TakenElsewhere>
  std::int32_t first_free_number(TakenElsewhere&& taken_elsewhere) {
    activate_cursor();
    return cursor_.first_free(count(), taken_elsewhere);
  }
  // Names-holder id of "<prefix>#<n>" for this store's prefix.
  std::int32_t numbered_name_id(std::int32_t n) const;
  // The name id for the record about to be appended, named "<prefix>#<n>":
  // pending when n is its position and no name map needs the text.
  std::int32_t new_record_name_id(std::int32_t n);
  // The position of the record whose pending name is the text, or -1.
  std::int32_t pending_position(std::string_view name) const;
  // Keep the map and the numbered-name counts in step with a name change.
  void name_entered(std::int32_t name_id, std::int32_t position, std::int32_t number);
  void name_left(std::int32_t position);

  NumberedNameCursor cursor_;
  // Every record came through `append`, so each record's name is in the
  // names holder under exactly its text: a text the holder does not know
  // names no record, and looking it up needs no name map.
  bool names_from_appends_ = true;
  // Records from this position on may hold kPendingName.
  std::int32_t first_pending_ = 0;
  bool has_pending_ = false;
};

template <class Record>
template <class TakenElsewhere>
std::string ElementStore<Record>::make_unique_name(std::string_view prefix, TakenElsewhere&& taken_elsewhere) {
  if (prefix == cursor_.prefix()) {
    return cursor_.candidate(first_free_number([&](std::int32_t n) { return taken_elsewhere(cursor_.candidate(n)); }));
  }
  // Other prefixes (a taken user name such as "c1") probe from the count.
  const std::string base(prefix);
  std::string candidate;
  for (std::int32_t n = count();; ++n) {
    candidate = numbered_default_name(base.c_str(), static_cast<std::size_t>(n));
    if (find(candidate) < 0 && !taken_elsewhere(candidate)) return candidate;
  }
}

extern template class ElementStore<record::Variable>;
extern template class ElementStore<record::Constraint>;

}  // namespace velquora::cpp_impl

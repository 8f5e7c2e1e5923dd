/*
 * Keeps a model's records of one kind (variables or constraints) addressable by position, by
 * visible index and by name. The record vector belongs to the caller and is set by reset. A
 * removed flag per position, a dense list of live positions and its inverse let removals run
 * without moving records. A name map is built on first need under a mutex and an atomic flag.
 * Default names of trailing appends may stay pending until read. A cursor tracks taken default
 * numbers once it is active.
 */
#include "model/element_store.h"

#include <cstring>
#include <numeric>

#include "core/catalog_ids.h"
#include "core/default_names.h"
#include "core/error_info.h"
#include "core/huge_pages.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The names-holder text of an id as a view of its stored copy; empty data
// pointer for an id without a text.
std::string_view stored_name(std::int32_t name_id) {
  const char* text = get_names_holder()->get_name(name_id);
  return text != nullptr ? std::string_view(text, std::strlen(text)) : std::string_view();
}

}  // namespace

// The prefix given here becomes the cursor's prefix for numbered default names.
template <class Record>
ElementStore<Record>::ElementStore(const char* default_prefix_of_store) : cursor_(default_prefix_of_store) {}

template <class Record>
void ElementStore<Record>::reset(std::vector<Record>& vector) {
  // The store points at the caller's vector, which must outlive it; all n records start live, with
  // visible index equal to position.
  const std::size_t n = vector.size();
  records = &vector;
  removed_count = 0;
  removed.assign(n, 0);
  name_map.clear();
  name_map_built.store(false);
  default_prefix.clear();
  // Only an empty vector starts in the default-names-only and appended-names fast modes.
  default_names_only = n == 0;
  visible.resize(n);
  std::iota(visible.begin(), visible.end(), 0);
  visible_index = visible;
  cursor_.reset();
  names_from_appends_ = n == 0;
  has_pending_ = false;
  first_pending_ = static_cast<std::int32_t>(n);
}

// Marks every record removed and empties the visible list, but leaves the record vector untouched.
template <class Record>
void ElementStore<Record>::clear_name_index() {
  name_map.clear();
  name_map_built.store(false);
  default_names_only = false;
  removed.assign(removed.size(), 1);
  removed_count = record_count();
  visible.clear();
  visible_index.assign(visible_index.size(), -1);
  cursor_.reset();
}

template <class Record>
Record& ElementStore<Record>::live_record(std::int32_t position) {
  // Out-of-range and removed positions give different errors.
  if (position < 0 || position >= record_count()) throw_catalog_error(kBadIndexMessage, position);
  if (removed[static_cast<std::size_t>(position)] != 0) throw_catalog_error(kRemovedMessage, position);
  return (*records)[static_cast<std::size_t>(position)];
}

template <class Record>
std::int32_t ElementStore<Record>::position_of(std::int32_t index) const {
  if (index < 0 || index >= count()) throw_catalog_error(kBadIndexMessage, index);
  // After removals visible order is not insertion order: removing position 1 from [0,1,2,3] leaves
  // [0,3,2].
  return visible[static_cast<std::size_t>(index)];
}

template <class Record>
std::int32_t ElementStore<Record>::name_id(std::int32_t position) {
  // Not range-checked. A pending name is replaced by its numbered id and stored back through the
  // reference.
  std::int32_t& id = record_name_id((*records)[static_cast<std::size_t>(position)]);
  if (id == kPendingName) id = numbered_name_id(position);
  return id;
}

template <class Record>
void ElementStore<Record>::enter_pending_names() {
  // Nothing to do when no append left a name pending.
  if (!has_pending_) return;
  // The last one first: the shared default names are then entered in one run.
  for (std::int32_t p = record_count(); p-- > first_pending_;) name_id(p);
  has_pending_ = false;
  // Resetting first_pending_ to the end marks that no pending run is open.
  first_pending_ = record_count();
}

template <class Record>
std::int32_t ElementStore<Record>::new_record_name_id(std::int32_t n) {
  // A name stays pending only for the next position appended while no map exists. For example, a
  // store of 3 records gives position 3 a pending name and sets first_pending_ to 3.
  if (n != record_count() || name_map_built.load(std::memory_order_acquire)) return numbered_name_id(n);
  if (!has_pending_) first_pending_ = n;
  has_pending_ = true;
  return kPendingName;
}

template <class Record>
std::int32_t ElementStore<Record>::pending_position(std::string_view name) const {
  if (!has_pending_) return -1;
  // A pending record at position p would take number p, so the number the cursor reads from name
  // is checked as a position.
  const std::int32_t n = cursor_.number_of(name);
  // The position must lie in the pending run, be live and still carry kPendingName.
  if (n < first_pending_ || n >= record_count() || removed[static_cast<std::size_t>(n)] != 0) return -1;
  return record_name_id((*records)[static_cast<std::size_t>(n)]) == kPendingName ? n : -1;
}

template <class Record>
void ElementStore<Record>::build_name_map() {
  // The flag is checked again under the lock so only one caller builds the map.
  std::lock_guard<std::mutex> lock(name_map_mutex);
  if (name_map_built.load(std::memory_order_relaxed)) return;
  // Pending names are entered first so every live record has a text to map.
  enter_pending_names();
  name_map.clear();
  name_map.reserve(visible.size());
  for (const std::int32_t position : visible) {
    const std::string_view name = stored_name(record_name_id((*records)[static_cast<std::size_t>(position)]));
    // With duplicate names the later entry in visible order wins.
    if (name.data() != nullptr) name_map[name] = position;
  }
  // The release store pairs with the acquire load in find, so a reader that sees true sees the
  // whole map.
  name_map_built.store(true, std::memory_order_release);
}

template <class Record>
void ElementStore<Record>::activate_cursor() {
  // Taken numbers are gathered only on first activation; later changes come through name_entered
  // and name_left.
  if (cursor_.active()) return;
  cursor_.activate();
  for (const std::int32_t position : visible) {
    const std::int32_t id = record_name_id((*records)[static_cast<std::size_t>(position)]);
    // A pending record counts as number position without having its name entered.
    const std::int32_t n = id == kPendingName ? position : cursor_.number_of(stored_name(id));
    if (n >= 0) cursor_.name_taken(n);
  }
}

template <class Record>
std::int32_t ElementStore<Record>::numbered_name_id(std::int32_t n) const {
  const auto number = static_cast<std::size_t>(n);
  const std::string& prefix = cursor_.prefix();
  // The x and C prefixes use the shared default id tables; any other prefix enters the cursor's
  // candidate text into the names holder.
  if (prefix == "x") return default_variable_name_id(number);
  if (prefix == "C") return default_constraint_name_id(number);
  return get_names_holder()->get_or_add_name(cursor_.candidate(n));
}

template <class Record>
std::int32_t ElementStore<Record>::find(std::string_view name) {
  if (!name_map_built.load(std::memory_order_acquire)) {
    // A pending name is found without building any map.
    if (const std::int32_t pending = pending_position(name); pending >= 0) return pending;
    // Bulk adds of new names never pay for a map.
    if (names_from_appends_ && get_names_holder()->find_name(name.size(), name.data()) < 0) return -1;
    // Before the map exists, a name unknown to the names holder returns -1 during bulk adds;
    // otherwise the map is built here.
    build_name_map();
  }
  const auto found = name_map.find(name);
  // -1 means no live record carries the name.
  return found != name_map.end() ? found->second : -1;
}

template <class Record>
void ElementStore<Record>::name_entered(std::int32_t name_id, std::int32_t position, std::int32_t number) {
  // Bulk adds on the fast path keep neither a map nor counts to update.
  const bool mapped = name_map_built.load(std::memory_order_acquire);
  // Neither a map nor an active cursor exists, so there is nothing to update.
  if (!mapped && !cursor_.active()) return;
  std::string_view name;
  // The text is looked up only when the map needs it or the number must be read from it.
  if (mapped || number == kUnknownNumber) name = stored_name(name_id);
  if (mapped && name.data() != nullptr) name_map[name] = position;
  if (!cursor_.active()) return;
  // A record without text takes no number.
  if (number == kUnknownNumber) number = name.data() != nullptr ? cursor_.number_of(name) : -1;
  if (number >= 0) cursor_.name_taken(number);
}

template <class Record>
void ElementStore<Record>::name_left(std::int32_t position) {
  const bool mapped = name_map_built.load(std::memory_order_acquire);
  if (!mapped && !cursor_.active()) return;
  const std::int32_t name_id = record_name_id((*records)[static_cast<std::size_t>(position)]);
  // A pending name was never entered, so only the position's number is freed.
  if (name_id == kPendingName) {  // no map yet, or it would have been entered
    cursor_.name_freed(position);
    return;
  }
  const std::string_view name = stored_name(name_id);
  // An id without text was never mapped or numbered.
  if (name.data() == nullptr) return;
  if (mapped) name_map.erase(name);
  if (!cursor_.active()) return;
  const std::int32_t number = cursor_.number_of(name);
  if (number >= 0) cursor_.name_freed(number);
}

template <class Record>
std::int32_t ElementStore<Record>::append(Record&& record, std::int32_t name_id, std::int32_t number) {
  const std::int32_t position = record_count();
  // The name id is set before the record moves into the vector.
  record_name_id(record) = name_id;
  push_back_on_huge_pages(*records, std::move(record));
  push_back_on_huge_pages(removed, std::uint8_t{0});
  // visible_index is pushed before visible, so the count() it records is the index the new
  // position takes. With 4 visible, position p gets index 4.
  push_back_on_huge_pages(visible_index, count());
  push_back_on_huge_pages(visible, position);
  name_entered(name_id, position, number);
  return position;
}

template <class Record>
void ElementStore<Record>::remove(std::int32_t position) {
  if (position < 0 || position >= record_count()) throw_catalog_error(kBadIndexMessage, position);
  const auto p = static_cast<std::size_t>(position);
  // Removing an already removed position does nothing.
  if (removed[p] != 0) return;
  // The name is released first, while the record still counts as live.
  name_left(position);
  removed[p] = 1;
  ++removed_count;
  const std::int32_t index = visible_index[p];
  // Swaps the last visible position into the hole. Removing the last one works too, because its -1
  // is written after the swap.
  const std::int32_t last = visible.back();
  visible[static_cast<std::size_t>(index)] = last;
  visible_index[static_cast<std::size_t>(last)] = index;
  visible_index[p] = -1;
  visible.pop_back();
}

template <class Record>
void ElementStore<Record>::rename(std::int32_t position, std::int32_t name_id) {
  // No range check; the old name is released before the new id is stored and entered.
  name_left(position);
  record_name_id((*records)[static_cast<std::size_t>(position)]) = name_id;
  name_entered(name_id, position, kUnknownNumber);
  default_names_only = false;
}

template <class Record>
std::int32_t ElementStore<Record>::default_name_id(std::string_view element) {
  const bool shared_vector = element == "x" || element == "C";
  // The fast path needs only default names so far, no removals, an x or C element, and the same
  // element as before.
  if (default_names_only && removed_count == 0 && shared_vector &&
      (default_prefix.empty() || default_prefix == element)) {
    if (default_prefix.empty()) default_prefix = element;
    const std::int32_t n = record_count();
    // The cursor's own element can defer its name; the other shared element takes its default id
    // for n at once.
    if (element == cursor_.prefix()) return new_record_name_id(n);
    return element == "x" ? default_variable_name_id(static_cast<std::size_t>(n))
                          : default_constraint_name_id(static_cast<std::size_t>(n));
  }
  // Once left, the fast path stays off until reset.
  default_names_only = false;
  if (element == cursor_.prefix()) return first_free_default_name().id;
  // An element other than the cursor's prefix gets a unique name entered into the names holder.
  return get_names_holder()->get_or_add_name(make_unique_name(element));
}

// The template is defined in this file, so these are the only two record types it can be used
// with.
template class ElementStore<record::Variable>;
template class ElementStore<record::Constraint>;

}  // namespace velquora::cpp_impl

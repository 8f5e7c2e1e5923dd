#include "core/element_store.h"

#include <cstring>
#include <numeric>

#include "core/default_names.h"
#include "core/error_info.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr int kBadIndexMessage = 110;
constexpr int kRemovedMessage = 111;

// The names-holder text of an id as a view of its stored copy; empty data
// pointer for an id without a text.
std::string_view stored_name(std::int32_t name_id) {
  const char* text = get_names_holder()->get_name(name_id);
  return text != nullptr ? std::string_view(text, std::strlen(text)) : std::string_view();
}

}  // namespace

template <class Record>
ElementStore<Record>::ElementStore(const char* default_prefix_of_store) : cursor_(default_prefix_of_store) {}

template <class Record>
void ElementStore<Record>::reset(std::vector<Record>& vector) {
  const std::size_t n = vector.size();
  records = &vector;
  removed_count = 0;
  removed.assign(n, 0);
  name_map.clear();
  name_map_built.store(false);
  default_prefix.clear();
  default_names_only = n == 0;
  visible.resize(n);
  std::iota(visible.begin(), visible.end(), 0);
  visible_index = visible;
  cursor_.reset();
}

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
  if (position < 0 || position >= record_count()) throw_catalog_error(kBadIndexMessage, position);
  if (removed[static_cast<std::size_t>(position)] != 0) throw_catalog_error(kRemovedMessage, position);
  return (*records)[static_cast<std::size_t>(position)];
}

template <class Record>
std::int32_t ElementStore<Record>::position_of(std::int32_t index) const {
  if (index < 0 || index >= count()) throw_catalog_error(kBadIndexMessage, index);
  return visible[static_cast<std::size_t>(index)];
}

template <class Record>
void ElementStore<Record>::build_name_map() {
  std::lock_guard<std::mutex> lock(name_map_mutex);
  if (name_map_built.load(std::memory_order_relaxed)) return;
  name_map.clear();
  name_map.reserve(visible.size());
  for (const std::int32_t position : visible) {
    const std::string_view name = stored_name(record_name_id((*records)[static_cast<std::size_t>(position)]));
    if (name.data() != nullptr) name_map[name] = position;
  }
  name_map_built.store(true, std::memory_order_release);
}

template <class Record>
std::int32_t ElementStore<Record>::find(std::string_view name) {
  if (!name_map_built.load(std::memory_order_acquire)) build_name_map();
  const auto found = name_map.find(name);
  return found != name_map.end() ? found->second : -1;
}

template <class Record>
void ElementStore<Record>::name_entered(std::int32_t name_id, std::int32_t position) {
  // Bulk adds on the fast path keep neither a map nor a search to update.
  if (!name_map_built.load(std::memory_order_acquire) && !cursor_.active()) return;
  const std::string_view name = stored_name(name_id);
  if (name.data() == nullptr) return;
  if (name_map_built.load(std::memory_order_acquire)) name_map[name] = position;
  cursor_.name_taken(name);
}

template <class Record>
void ElementStore<Record>::name_left(std::int32_t name_id) {
  if (!name_map_built.load(std::memory_order_acquire) && !cursor_.active()) return;
  const std::string_view name = stored_name(name_id);
  if (name.data() == nullptr) return;
  if (name_map_built.load(std::memory_order_acquire)) name_map.erase(name);
  cursor_.name_freed(name);
}

template <class Record>
std::int32_t ElementStore<Record>::append(Record&& record, std::int32_t name_id) {
  const std::int32_t position = record_count();
  record_name_id(record) = name_id;
  records->push_back(std::move(record));
  removed.push_back(0);
  visible_index.push_back(count());
  visible.push_back(position);
  name_entered(name_id, position);
  return position;
}

template <class Record>
void ElementStore<Record>::remove(std::int32_t position) {
  if (position < 0 || position >= record_count()) throw_catalog_error(kBadIndexMessage, position);
  const auto p = static_cast<std::size_t>(position);
  if (removed[p] != 0) return;
  name_left(record_name_id((*records)[p]));
  removed[p] = 1;
  ++removed_count;
  const std::int32_t index = visible_index[p];
  const std::int32_t last = visible.back();
  visible[static_cast<std::size_t>(index)] = last;
  visible_index[static_cast<std::size_t>(last)] = index;
  visible_index[p] = -1;
  visible.pop_back();
}

template <class Record>
void ElementStore<Record>::rename(std::int32_t position, std::int32_t name_id) {
  std::int32_t& current = record_name_id((*records)[static_cast<std::size_t>(position)]);
  name_left(current);
  current = name_id;
  name_entered(name_id, position);
  default_names_only = false;
}

template <class Record>
std::int32_t ElementStore<Record>::default_name_id(const char* prefix) {
  const std::string_view element(prefix);
  const bool shared_vector = element == "x" || element == "C";
  if (default_names_only && removed_count == 0 && shared_vector &&
      (default_prefix.empty() || default_prefix == element)) {
    default_prefix = element;
    const auto n = static_cast<std::size_t>(record_count());
    return element == "x" ? default_variable_name_id(n) : default_constraint_name_id(n);
  }
  const std::string name = make_unique_name(element);
  default_names_only = false;
  return get_names_holder()->get_or_add_name(name);
}

template class ElementStore<Variable>;
template class ElementStore<Constraint>;

}  // namespace velquora::cpp_impl

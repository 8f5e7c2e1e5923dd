#include "files/lp/lp_name_cache.h"

namespace velquora::cpp_impl {

std::int32_t LpNameCache::intern_looked_up(const ProcessNameLookup& lookup, bool may_be_cached) {
  if (may_be_cached) {
    const std::int32_t cached = ids_.find(lookup.name, lookup.hash);
    if (cached != NameTable::kAbsent) return cached;
  }
  const char* stored = lookup.stored;
  const std::int32_t id = lookup.id != -1 ? lookup.id : get_or_add_process_name(lookup.name, lookup.hash, stored);
  ids_.add(std::string_view(stored, lookup.name.size()), lookup.hash, id);
  return id;
}

}  // namespace velquora::cpp_impl

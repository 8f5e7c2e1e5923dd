/*
 * Looks up a name in this read's flat table first and interns it in the process-wide holder only
 * on a miss, caching the id it gets.
 */
#include "files/lp_name_cache.h"

#include "core/process_names.h"

namespace velquora::cpp_impl {

std::int32_t LpNameCache::intern(std::string_view name, std::uint64_t hash) {
  const std::int32_t cached = ids_.find(name, hash);
  return cached != NameTable::kAbsent ? cached : intern_absent(name, hash);
}

std::int32_t LpNameCache::intern_absent(std::string_view name, std::uint64_t hash) {
  const char* stored = nullptr;
  const std::int32_t id = get_or_add_process_name(name, hash, stored);
  // The key views `stored`, as set by get_or_add_process_name, not the caller's `name`.
  ids_.add(std::string_view(stored, name.size()), hash, id);
  return id;
}

}  // namespace velquora::cpp_impl

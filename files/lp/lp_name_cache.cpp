/*
 * Records each name just interned by the process-wide holder in this read's flat table, so later
 * mentions skip the locked look-up.
 */
#include "files/lp/lp_name_cache.h"

namespace velquora::cpp_impl {

std::int32_t LpNameCache::remember(const ProcessName& name, bool may_be_cached) {
  // Only a possible repeat is probed: an earlier name in the same batch may have added it already,
  // and adding it twice is avoided.
  if (may_be_cached && ids_.find(name.name, name.hash) != NameTable::kAbsent) return name.id;
  ids_.add(std::string_view(name.stored, name.name.size()), name.hash, name.id);
  return name.id;
}

}  // namespace velquora::cpp_impl

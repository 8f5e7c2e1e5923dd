#pragma once

// The names one LP read has already interned, so a name met again (most of
// them are) costs one probe of a flat table instead of a locked look-up in
// the process-wide names holder.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/name_table.h"
#include "core/names_holder_bulk_entry.h"

namespace velquora::cpp_impl {

class LpNameCache {
 public:
  explicit LpNameCache(std::size_t expected_names = 0) : ids_(expected_names) {}

  // Remembers a name just interned in the process names holder (see
  // intern_process_names) and gives its id; unless it may be in this cache,
  // it is known to be absent from it.
  std::int32_t remember(const ProcessName& name, bool may_be_cached);

  // The id of a name this read has already interned, or NameTable::kAbsent.
  std::int32_t find(std::string_view name, std::uint64_t hash) const { return ids_.find(name, hash); }

  // Lets the look-up of a name read ahead of its use start early.
  void prefetch(std::uint64_t hash) const { ids_.prefetch(hash); }

 private:
  NameTable ids_;
};

}  // namespace velquora::cpp_impl

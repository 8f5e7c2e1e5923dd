#pragma once

// The names one LP read has already interned, so a name met again (most of
// them are) costs one probe of a flat table instead of a locked look-up in
// the process-wide names holder.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "files/name_table.h"

namespace velquora::cpp_impl {

class LpNameCache {
 public:
  explicit LpNameCache(std::size_t expected_names = 0) : ids_(expected_names) {}

  // The process names holder's id of the name, interning it there when it is
  // new; `hash` is the name's NameTable::hash.
  std::int32_t intern(std::string_view name, std::uint64_t hash);

  // intern() for a name known to be absent from the cache.
  std::int32_t intern_absent(std::string_view name, std::uint64_t hash);

  // The id of a name this read has already interned, or NameTable::kAbsent.
  std::int32_t find(std::string_view name, std::uint64_t hash) const { return ids_.find(name, hash); }

  // Lets the look-up of a name read ahead of its use start early.
  void prefetch(std::uint64_t hash) const { ids_.prefetch(hash); }

 private:
  NameTable ids_;
};

}  // namespace velquora::cpp_impl

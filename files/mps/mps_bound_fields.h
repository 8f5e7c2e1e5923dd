#pragma once

#include <cstddef>

#include "core/name_table.h"
#include "files/mps/mps_bound_types.h"
#include "files/mps/mps_fields.h"

namespace velquora::cpp_impl {

// The field of a BOUNDS line that names its column: the third, or the
// second when a fixed-format file left the bound vector's name blank (a line
// one field short for its type whose second field names a column).
inline std::size_t mps_bound_column_field(const MpsFields& fields, const MpsBoundType* rule, const NameTable& columns) {
  const std::size_t wanted = rule != nullptr && rule->needs_value ? 4 : 3;
  return fields.count + 1 == wanted && columns.find(fields[1]) != NameTable::kAbsent ? 1 : 2;
}

}  // namespace velquora::cpp_impl

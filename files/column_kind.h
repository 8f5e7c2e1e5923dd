#pragma once

// What the writers need of a column's type: binary and integer columns are
// written alike (an integer column on [0, 1] is a binary one), and a
// semi-integer column is both integer and semi-continuous.

#include <cstdint>

namespace velquora::cpp_impl {

enum class ColumnKind : std::uint8_t {
  continuous = 0,
  integer = 1,  // binary too
  semicontinuous = 2,
  semiinteger = 3,
};

// The kind of a record's variable type; an unknown type is continuous.
ColumnKind column_kind(std::int32_t type);

}  // namespace velquora::cpp_impl

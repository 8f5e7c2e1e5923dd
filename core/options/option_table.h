#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <variant>

#include "core/options/options_struct.h"

namespace velquora::cpp_impl {

// A fixed description, or the catalog entry whose text is the description in
// the catalog's language when a table is built.
struct OptionDescription {
  const char* text;  // used when catalog_index < 0
  int catalog_index;
};

struct BoolOptionSpec {
  bool VelquoraOptionsStruct::*field;
  bool default_value;
  bool advanced;
};

struct IntOptionSpec {
  int VelquoraOptionsStruct::*field;
  int lower_bound;
  int default_value;
  int upper_bound;
  bool advanced;
};

struct DoubleOptionSpec {
  double VelquoraOptionsStruct::*field;
  bool advanced;
  double lower_bound;
  double default_value;
  double upper_bound;
};

inline constexpr std::size_t kMaxAllowedValues = 8;

struct StringOptionSpec {
  std::string VelquoraOptionsStruct::*field;
  const char* default_value;
  bool advanced;
  // Allowed texts, ended by the first null; none means any text.
  std::array<const char*, kMaxAllowedValues> allowed_values;
};

using OptionSpec = std::variant<BoolOptionSpec, IntOptionSpec, DoubleOptionSpec, StringOptionSpec>;

struct OptionRow {
  uint8_t mark;
  const char* name;
  OptionDescription description;
  OptionSpec typed;
};

inline constexpr std::size_t kOptionCount = 119;

// Every option in table order; constant-initialised, so usable from any
// static initialiser.
extern const std::array<OptionRow, kOptionCount> kOptionRows;

}  // namespace velquora::cpp_impl

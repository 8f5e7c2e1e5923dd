#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/options/option_record.h"

namespace velquora::cpp_impl {

using OptionRecords = std::vector<std::shared_ptr<OptionRecord>>;

// Option name (exact, case-sensitive) -> position of its record.
using OptionIndex = std::map<std::string, std::size_t, std::less<>>;

// Throws std::invalid_argument when two records share a name or a value field.
OptionIndex build_option_index(const OptionRecords& records);

// The index of the process, built from the records of the first caller. Every
// table has the same records in the same order, so one index serves all.
const OptionIndex& process_option_index(const OptionRecords& records);

}  // namespace velquora::cpp_impl

#include "core/options/option_index.h"

#include <stdexcept>
#include <unordered_set>

namespace velquora::cpp_impl {

OptionIndex build_option_index(const OptionRecords& records) {
  OptionIndex index;
  std::unordered_set<const void*> addresses;
  addresses.reserve(records.size());
  for (std::size_t position = 0; position < records.size(); ++position) {
    const OptionRecord& record = *records[position];
    if (!addresses.insert(record.get_value_ptr()).second)
      throw std::invalid_argument("Several options with the same address");
    if (!index.emplace(record.name, position).second) throw std::invalid_argument("Several options with the same name");
  }
  return index;
}

const OptionIndex& process_option_index(const OptionRecords& records) {
  // A function-local static is initialised once, safely under concurrent
  // first use; never freed, as a thread may still use it while the process
  // exits.
  static const OptionIndex* const index = new OptionIndex(build_option_index(records));
  return *index;
}

}  // namespace velquora::cpp_impl

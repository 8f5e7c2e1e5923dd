/*
 * Builds the option records of a VelquoraOptions from the constant row table. Each row's spec
 * variant picks the record type, and the record points at the matching field of this object and
 * writes its default there. The log options are then pointed at three of the object's own flags.
 * Last, the shared process-wide name index is attached, so find_record can be used only after
 * build_option_records has run.
 */
#include "core/options/options.h"

#include <memory>
#include <string>
#include <type_traits>
#include <variant>
#include <vector>

#include "core/message_catalog.h"
#include "core/options/option_table.h"

namespace velquora::cpp_impl {

namespace {

// Reserved ahead and larger than the 119 rows, so filling the vector does not reallocate it.
constexpr std::size_t kRecordCapacity = 128;

std::string description_of(const OptionDescription& description) {
  // A non-negative catalog index takes precedence, and the fixed text is then not read.
  if (description.catalog_index >= 0) return MessageCatalog::get_message(description.catalog_index);
  return description.text;
}

std::vector<std::string> allowed_values_of(const StringOptionSpec& typed) {
  std::vector<std::string> allowed;
  for (const char* value : typed.allowed_values) {
    // The first null ends the list; a list with all eight entries ends at the array's end.
    if (value == nullptr) break;
    allowed.emplace_back(value);
  }
  return allowed;
}

std::shared_ptr<OptionRecord> make_record(const OptionRow& row, VelquoraOptionsStruct& values) {
  std::string description = description_of(row.description);
  return std::visit(
      [&](const auto& typed) -> std::shared_ptr<OptionRecord> {
        using Spec = std::decay_t<decltype(typed)>;
        if constexpr (std::is_same_v<Spec, BoolOptionSpec>) {
          return std::make_shared<OptionRecordBool>(row.mark, row.name, std::move(description), &(values.*typed.field),
                                                    typed.default_value, typed.advanced);
        } else if constexpr (std::is_same_v<Spec, IntOptionSpec>) {
          return std::make_shared<OptionRecordInt>(row.mark, row.name, std::move(description), &(values.*typed.field),
                                                   typed.lower_bound, typed.default_value, typed.upper_bound,
                                                   typed.advanced);
        } else if constexpr (std::is_same_v<Spec, DoubleOptionSpec>) {
          return std::make_shared<OptionRecordDouble>(row.mark, row.name, std::move(description),
                                                      &(values.*typed.field), typed.advanced, typed.lower_bound,
                                                      typed.default_value, typed.upper_bound);
        } else {
          std::vector<std::string> allowed = allowed_values_of(typed);
          // An empty list goes to the any-text constructor, which keeps the row's advanced flag;
          // the list constructor always passes false.
          if (allowed.empty())
            return std::make_shared<OptionRecordString>(row.mark, row.name, std::move(description),
                                                        &(values.*typed.field), typed.default_value, typed.advanced);
          return std::make_shared<OptionRecordString>(row.mark, row.name, std::move(description),
                                                      &(values.*typed.field), typed.default_value, allowed);
        }
      },
      row.typed);
}

}  // namespace

VelquoraOptions::VelquoraOptions() { build_option_records(); }

VelquoraOptions::~VelquoraOptions() = default;

void VelquoraOptions::build_option_records() {
  // Clearing first makes a repeated call replace the records rather than append to them; the new
  // constructors reset every field to its default.
  records.clear();
  if (records.capacity() < kRecordCapacity) records.reserve(kRecordCapacity);
  for (const OptionRow& row : kOptionRows) records.push_back(make_record(row, *this));

  // Starts from a default VelquoraLogOptions, then points three of its members at this object's
  // own flags.
  log_options = VelquoraLogOptions{};
  log_options.output_flag = &output_flag;
  log_options.log_to_console = &log_to_console;
  log_options.log_display_systime = &log_display_systime;

  // The index is built once, from the first caller's records. It stores positions rather than
  // pointers, so it fits this object because every object's records follow kOptionRows in the same
  // order.
  index = &process_option_index(records);
}

OptionRecord* VelquoraOptions::find_record(std::string_view name) const {
  const auto found = index->find(name);
  // A name missing from the index gives nullptr; matching is exact and case-sensitive.
  return found == index->end() ? nullptr : records[found->second].get();
}

}  // namespace velquora::cpp_impl

#pragma once

#include <string_view>

#include "core/logger.h"
#include "core/options/option_index.h"
#include "core/options/option_record.h"
#include "core/options/options_struct.h"

namespace velquora::cpp_impl {

// The typed options table: the values, one record per option, the shared
// name index and the owner's log settings, whose three switches point at the
// values of output_flag, log_to_console and log_display_systime so that
// setting those options takes effect at the next message.
class VelquoraOptions : public VelquoraOptionsStruct {
 public:
  VelquoraOptions();
  ~VelquoraOptions() override;

  // The records and log settings point into this object; a copy would point
  // into the original. To copy values, construct a table and assign its
  // VelquoraOptionsStruct part.
  VelquoraOptions(const VelquoraOptions&) = delete;
  VelquoraOptions& operator=(const VelquoraOptions&) = delete;

  // Recreates every record and so resets every option to its default.
  void build_option_records();

  // The record of the option named exactly name, or null.
  OptionRecord* find_record(std::string_view name) const;

  // Sets the option named exactly name from text: 0 when set, 1 when no
  // option has that name, 2 when the text is rejected (the reason has been
  // logged through log_options). A failure leaves the value unchanged.
  int set_option_from_text(std::string_view name, std::string_view text);

  VelquoraLogOptions log_options;
  OptionRecords records;
  const OptionIndex* index = nullptr;  // process-wide, never owned
};

}  // namespace velquora::cpp_impl

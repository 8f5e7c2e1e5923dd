#pragma once

#include <string>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Writes the record as an LP file. 0 on success; -1 when the file cannot be
// opened or written, or the record refers to columns it does not have (the
// reason is logged through `log`).
int write_lp_file(const VelquoraLogOptions& log, const std::string& path, const record::Model& model);

}  // namespace velquora::cpp_impl

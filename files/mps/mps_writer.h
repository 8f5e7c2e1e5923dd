#pragma once

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Writes the record as a free MPS file with fixed column spacing. False when
// the file cannot be opened or written, or the record refers to columns it
// does not have; the reason is logged through `log`.
bool write_mps_file(const record::Model& model, const char* path, const VelquoraLogOptions& log);

}  // namespace velquora::cpp_impl

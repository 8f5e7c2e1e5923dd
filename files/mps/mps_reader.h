#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Reads an MPS file into a new record named after the file's last path
// component. Null after any failure, whose reason (when there is one to give)
// went to the log options; the file's row and column names stay in the names
// holder either way.
std::shared_ptr<record::Model> read_mps_file(const char* path, const VelquoraLogOptions& log_options);

}  // namespace velquora::cpp_impl

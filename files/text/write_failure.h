#pragma once

#include "core/logger.h"

namespace velquora::cpp_impl {

// The writers' reports of a file they could not produce; both return false.
// The path may be null.
bool report_unopenable_file(const VelquoraLogOptions& log, const char* path);
// Also for a file whose content did not reach the disk in full.
bool report_unwritable_file(const VelquoraLogOptions& log, const char* path);

}  // namespace velquora::cpp_impl

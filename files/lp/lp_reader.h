#pragma once

// Reads an LP file into a new plain model record.

#include <memory>
#include <string>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Result codes of reading an LP file.
enum LpReadResult : int { lp_read_success = 0, lp_read_file_missing = 1, lp_read_bad_model = 2 };

// Parses the file into a new record. Throws std::invalid_argument ("File not
// existent or illegal file format.") on every format error and when the file
// cannot be opened or read.
std::shared_ptr<record::Model> parse_lp_file(const std::string& path);

// Reads the file into `model`, replacing what it held, and returns 0. A file
// that cannot be opened gives 1 and one that is no LP model 2, both leaving
// `model` unchanged. A model with SOS records gives 2 and catalog message
// kSosNotSupportedMessage through `log`, with the record still stored in
// `model`.
int read_lp_model_record(const VelquoraLogOptions& log, const std::string& path, std::shared_ptr<record::Model>& model);

}  // namespace velquora::cpp_impl

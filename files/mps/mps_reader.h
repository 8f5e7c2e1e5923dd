#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

#include "core/logger.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// How a read spreads the COLUMNS section's line work over worker threads;
// the model and the messages are the same either way.
struct MpsReadThreads {
  unsigned workers = 0;                // none: the reader's own thread reads alone
  std::size_t chunk_size = 0;          // bytes of the file per worker's turn
  std::uint64_t min_section_bytes = 0;  // fewer bytes left in the file are read alone
};

// About one worker per spare processor, up to four.
MpsReadThreads default_mps_read_threads();

// Reads an MPS file into a new record named after the file's last path
// component. Null after any failure, whose reason (when there is one to give)
// went to the log options; the file's row and column names stay in the names
// holder either way.
std::shared_ptr<record::Model> read_mps_file(const char* path, const VelquoraLogOptions& log_options);
std::shared_ptr<record::Model> read_mps_file(const char* path, const VelquoraLogOptions& log_options,
                                     const MpsReadThreads& threads);

}  // namespace velquora::cpp_impl

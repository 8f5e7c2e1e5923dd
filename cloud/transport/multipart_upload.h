#pragma once

// One upload of a file to the upload store the service named: the store's
// form fields, then the file (the model gzip-compressed), as
// multipart/form-data. The body is written to a temporary file and streamed
// from there, so neither the source nor the body is held in memory.
//
// The upload takes over the source file: when it ends, successfully or not,
// the body file and the source file are gone.

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <velquora/progress_reporter.h>

#include "cloud/temporary_path.h"

namespace nimbarest {

// Fixed, so a body can be compared across runs; not derived from the content.
inline constexpr const char* kMultipartBoundary = "7C4E0B9A52D3418F86A1E2B75D90F3C6";

class MultipartBodyWriter {
 public:
  // prepare_reporter (may be null) receives the count of source bytes read.
  explicit MultipartBodyWriter(velquora::IProgressReporter* prepare_reporter) : prepare_reporter_(prepare_reporter) {}

  // A value part. A line break or NUL anywhere, or a double quote in the
  // name, would change the body's structure: std::runtime_error.
  void add_field(const std::string& name, const std::string& value);
  // A file part, announced under `name` (empty: the source's last path
  // component), ".gz" appended when compressed.
  void add_file(std::unique_ptr<velquora::cpp_impl::TemporaryPath> source, const std::string& name, bool gzip);

  // Writes the body file unless it is written already: created anew (mode
  // 0600, never through a link), every write checked, so a full disk or an
  // unreadable source fails here rather than sending a short body.
  void write();
  const std::string& body_path();

 private:
  struct FileEntry {
    std::unique_ptr<velquora::cpp_impl::TemporaryPath> source;
    std::string name;
    bool gzip;
  };
  class BodyFile;
  class GzipStream;

  void write_raw_part(BodyFile& body, const std::string& source);
  void write_gzip_part(BodyFile& body, const std::string& source);
  void count_read(std::size_t bytes);

  std::vector<std::pair<std::string, std::string>> fields_;
  std::vector<FileEntry> files_;
  std::unique_ptr<velquora::cpp_impl::TemporaryPath> body_file_;
  velquora::IProgressReporter* prepare_reporter_;
  std::uint64_t read_count_ = 0;
};

// The size of a file; std::runtime_error (catalog 388 and the path) when it
// cannot be opened.
std::uint64_t file_size(const std::string& path);

// Uploads `source` to the client's upload address with the client's upload
// fields, time-out and proxy. Throws what the transport throws.
void upload_file(std::unique_ptr<velquora::cpp_impl::TemporaryPath> source, bool gzip,
                 velquora::IProgressReporter* prepare_reporter, velquora::IProgressReporter& upload_reporter);

}  // namespace nimbarest

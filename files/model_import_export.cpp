/*
 * Reads and writes model records as LP or MPS files behind the IModelImportExport interface.
 * choose_model_file_format settles the format from an explicit code or the path's extension, and
 * both ReadModel and WriteModel fail when it returns by_extension. ReadModel sends LP paths to
 * read_lp_model_record and others to read_mps_file, replacing held_model only when a model came
 * back. WriteModel first checks the record's indexes, then calls the chosen writer.
 */
#include "files/model_import_export.h"

#include <cctype>
#include <filesystem>
#include <new>
#include <string>

#include "files/lp/lp_reader.h"
#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "files/record_check.h"

namespace velquora::cpp_impl {

ModelFileFormat choose_model_file_format(const char* path, char format) {
  // by_extension here means no format, which both callers treat as failure.
  if (path == nullptr || path[0] == '\0') return by_extension;
  if (format == mps_format || format == lp_format) return static_cast<ModelFileFormat>(format);
  // Any other nonzero code is refused outright rather than settled by the extension.
  if (format != by_extension) return by_extension;
  std::string extension = std::filesystem::path(path).extension().string();
  // Upper-cased so that "model.Lp" or "model.ilp" match as well.
  for (char& c : extension) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  if (extension == ".MPS") return mps_format;
  if (extension == ".LP" || extension == ".ILP") return lp_format;
  return by_extension;
}

const VelquoraLogOptions& ModelImportExport::log_or_default(const VelquoraLogOptions* log_options) {
  if (log_options != nullptr) return *log_options;
  // Created on first need and kept for the object's life, so the returned reference stays valid.
  if (!default_options_) default_options_ = std::make_unique<VelquoraOptions>();
  return default_options_->log_options;
}

bool ModelImportExport::ReadModel(const char* path, char format, const VelquoraLogOptions* log_options) {
  const ModelFileFormat chosen = choose_model_file_format(path, format);
  if (chosen == by_extension) return false;
  const VelquoraLogOptions& log = log_or_default(log_options);
  std::shared_ptr<record::Model> read;
  if (chosen == lp_format) {
    if (read_lp_model_record(log, path, read) != lp_read_success) return false;
  } else {
    read = read_mps_file(path, log);
  }
  // held_model is replaced only when a model came back, so a failed read keeps the previous one.
  if (!read) return false;
  held_model = std::move(read);
  return true;
}

record::Model* ModelImportExport::GetModel() { return held_model.get(); }

bool ModelImportExport::WriteModel(const record::Model& model, const char* path, char format,
                                   const VelquoraLogOptions* log_options) {
  const ModelFileFormat chosen = choose_model_file_format(path, format);
  if (chosen == by_extension || !record_indexes_valid(model)) return false;
  const VelquoraLogOptions& log = log_or_default(log_options);
  // The LP writer reports success as 0, while the MPS writer returns a bool.
  if (chosen == lp_format) return write_lp_file(log, path, model) == 0;
  return write_mps_file(model, path, log);
}

// The object must have come from make_model_import_export's new and must not be used after this
// call.
void ModelImportExport::Release() { delete this; }

ModelImportExport* make_model_import_export() noexcept { return new (std::nothrow) ModelImportExport(); }

}  // namespace velquora::cpp_impl

namespace velquora {

IModelImportExport* create_model_import_export() { return cpp_impl::make_model_import_export(); }

}  // namespace velquora

#pragma once

// The one door between model files and the plain model record: reads an LP
// or MPS file into a record it keeps and writes any record to a file, the
// format chosen by code or by the file name's extension.

#include <memory>

#include "core/options/options.h"
#include "velquora/model_import_export.h"

namespace velquora::cpp_impl {

// Format codes of ReadModel and WriteModel.
enum ModelFileFormat : char { by_extension = 0, mps_format = 1, lp_format = 2 };

class ModelImportExport final : public IModelImportExport {
 public:
  ModelImportExport() = default;
  ModelImportExport(const ModelImportExport&) = delete;
  ModelImportExport& operator=(const ModelImportExport&) = delete;

  // False, with the record held before kept, on any failure.
  bool ReadModel(const char* path, char format, const VelquoraLogOptions* log_options) override;
  record::Model* GetModel() override;
  // False before anything is written when the record refers to an element it
  // does not have.
  bool WriteModel(const record::Model& model, const char* path, char format,
                  const VelquoraLogOptions* log_options) override;
  void Release() override;

  std::shared_ptr<record::Model> held_model;

 private:
  // The given log options, else those of a default options table (console).
  const VelquoraLogOptions& log_or_default(const VelquoraLogOptions* log_options);

  std::unique_ptr<VelquoraOptions> default_options_;
};

// A new object, or null when memory is exhausted.
ModelImportExport* make_model_import_export() noexcept;

// The format a path is read or written in: mps_format or lp_format, or
// by_extension when there is none (null or empty path, an extension other
// than .mps, .lp or .ilp in any case, an unknown format code).
ModelFileFormat choose_model_file_format(const char* path, char format);

}  // namespace velquora::cpp_impl

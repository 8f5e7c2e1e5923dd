#pragma once

#include "velquora/export.h"
#include "velquora/model_record.h"

namespace velquora {

namespace cpp_impl {
struct VelquoraLogOptions;
}

// Reads model files into the plain record and writes records to files.
// Format codes: 0 by the file name's extension, 1 MPS, 2 LP. Without log
// options, messages go to the console.
class IModelImportExport {
 public:
  virtual ~IModelImportExport() = default;
  virtual bool ReadModel(const char* path, char format, const cpp_impl::VelquoraLogOptions* log_options) = 0;
  // The record read last, owned by this object; null before a successful read.
  virtual record::Model* GetModel() = 0;
  virtual bool WriteModel(const record::Model& model, const char* path, char format,
                          const cpp_impl::VelquoraLogOptions* log_options) = 0;
  virtual void Release() = 0;
};

// A new import/export object, owned by the caller and destroyed by Release.
VELQUORA_API IModelImportExport* create_model_import_export();

}  // namespace velquora

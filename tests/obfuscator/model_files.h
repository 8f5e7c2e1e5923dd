#pragma once

// Reads and writes model files in the test's own process, through the same
// import/export object the obfuscator uses.

#include <filesystem>
#include <memory>

#include "velquora/model_import_export.h"

namespace obfuscator_run {

struct ReleaseIo {
  void operator()(velquora::IModelImportExport* io) const { io->Release(); }
};
using IoPtr = std::unique_ptr<velquora::IModelImportExport, ReleaseIo>;

// The model in the file, or null when the library does not read it.
inline std::unique_ptr<velquora::record::Model> read_model(const std::filesystem::path& path) {
  IoPtr io(velquora::create_model_import_export());
  if (!io->ReadModel(path.c_str(), 0, nullptr)) return nullptr;
  return std::make_unique<velquora::record::Model>(*io->GetModel());
}

inline bool write_model(const velquora::record::Model& model, const std::filesystem::path& path) {
  IoPtr io(velquora::create_model_import_export());
  return io->WriteModel(model, path.c_str(), 0, nullptr);
}

}  // namespace obfuscator_run

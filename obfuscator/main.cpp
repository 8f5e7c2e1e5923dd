// velquora_obfuscator: reads an LP or MPS model, renames its objective,
// variables and constraints to neutral names and writes it to a new file.

#include <cstdio>
#include <filesystem>
#include <memory>
#include <system_error>

#include "obfuscator/command_line.h"
#include "obfuscator/message_locale.h"
#include "obfuscator/messages.h"
#include "obfuscator/new_names.h"
#include "obfuscator/target_file.h"
#include "velquora/model_import_export.h"
#include "velquora/names_holder.h"

namespace {

using namespace velquora::obfuscator;

struct ReleaseImportExport {
  void operator()(velquora::IModelImportExport* object) const { object->Release(); }
};
using ImportExportHandle = std::unique_ptr<velquora::IModelImportExport, ReleaseImportExport>;

// A reader that throws has not read the file, whatever the reason.
bool read_model(velquora::IModelImportExport& files, const std::string& source) {
  try {
    return files.ReadModel(source.c_str(), 0, nullptr);
  } catch (...) {
    return false;
  }
}

bool write_model(velquora::IModelImportExport& files, const velquora::record::Model& model, const std::string& target) {
  try {
    return files.WriteModel(model, target.c_str(), 0, nullptr);
  } catch (...) {
    return false;
  }
}

bool source_exists(const std::string& source) {
  std::error_code error;
  return std::filesystem::exists(source, error);
}

// Takes the given target, or the default one beside the source; false after
// printing why neither can be had.
bool claim_target(const ObfuscatorOptions& options, TargetFile& target) {
  if (options.target.empty()) {
    if (target.claim_default(options.source)) return true;
    std::printf(kNoDefaultTargetMessage, "target");
    return false;
  }
  switch (target.claim(options.target)) {
    case TargetFile::Claim::claimed: return true;
    case TargetFile::Claim::exists: std::printf(kTargetExistsMessage, options.target.c_str()); return false;
    case TargetFile::Claim::failed: std::printf(kWriteFailedMessage, options.target.c_str()); return false;
  }
  return false;
}

int obfuscate(const ObfuscatorOptions& options) {
  if (!source_exists(options.source)) {
    std::printf(kNoSuchSourceMessage, options.source.c_str());
    return 1;
  }
  TargetFile target;
  if (!claim_target(options, target)) return 1;

  ImportExportHandle files(velquora::create_model_import_export());
  if (!files || !read_model(*files, options.source)) {
    std::printf(kReadFailedMessage, options.source.c_str());
    return 1;
  }
  // The object keeps the names as read; the copy gets the new ones.
  auto renamed = std::make_shared<velquora::record::Model>(*files->GetModel());
  give_new_names(*renamed, *velquora::get_names_holder());
  if (!write_model(*files, *renamed, target.path())) {
    std::printf(kWriteFailedMessage, target.path().c_str());
    return 1;
  }
  target.keep();
  std::printf(kWrittenMessage, target.path().c_str());
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  set_message_locale();
  ObfuscatorOptions options;
  if (!parse_command_line(argc, argv, options)) return 1;
  return obfuscate(options);
}

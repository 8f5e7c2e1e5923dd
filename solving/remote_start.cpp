/*
 * Prepares the files of a remote solve and hands them to the service client. RemoteStart's
 * constructor takes the operation lock and puts the stop signals in force before anything else. It
 * then makes a private folder, writes the model file into it under a name taken from the model's
 * name, and writes a solution file of MIP start values when there are any. A failure at any of
 * these steps is stored in write_failure_ rather than thrown, so the client is still built, and
 * check_files() rethrows it later. PrivateFolder removes its folder, with everything in it, when
 * it is destroyed.
 */
#include "solving/remote_start.h"

#include <stdlib.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <memory>
#include <stdexcept>
#include <system_error>

#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "files/model_import_export.h"
#include "files/names/names_mapping.h"
#include "files/solution_file.h"
#include "model/model_impl.h"

namespace velquora::cpp_impl {

namespace {

// Only the tail of `text` is lowered, so `suffix` must already be lower-case: "PLANT.LP" matches
// ".lp", but a suffix ".LP" would never match anything.
bool ends_with_lower(const std::string& text, const std::string& suffix) {
  if (text.size() < suffix.size()) return false;
  return std::equal(suffix.begin(), suffix.end(), text.end() - suffix.size(),
                    [](char a, char b) { return std::tolower(static_cast<unsigned char>(b)) == a; });
}

std::string cannot_write_text(const std::string& path) {
  return format_string(MessageCatalog::get_message(kUnwritableFileMessage), path.c_str());
}

// The start values under the names the service sees: the neutral ones when
// a mapping is asked for, unlisted variables left out.
UniversalSolution start_solution(const ModelImpl& model, const std::string& name_mapping_file) {
  UniversalSolution solution;
  // Without a mapping file every start value is copied under the model's own names.
  if (name_mapping_file.empty()) {
    solution.values.insert(model.mip_start_values.begin(), model.mip_start_values.end());
    return solution;
  }
  const NamesMapping neutral = read_names_mapping(name_mapping_file, kModelToNeutral);
  for (const auto& [name, value] : model.mip_start_values) {
    const auto found = neutral.find(name);
    if (found != neutral.end()) solution.values.emplace(found->second, value);
  }
  return solution;
}

}  // namespace

std::string remote_model_file_name(const std::string& model_name, bool neutral) {
  // Only the format survives here: "Plant.LP" gives "model.lp", while "plant", "plant.mps" and
  // "plant.lp.gz" all give "model.mps".
  if (neutral) return ends_with_lower(model_name, ".lp") ? "model.lp" : "model.mps";
  // When there is no '/', find_last_of returns npos and npos + 1 wraps to 0, so the whole name is
  // kept; "a/b/" leaves "" and so gives "temp.mps".
  std::string name = model_name.substr(model_name.find_last_of('/') + 1);
  if (name.empty() || name == "." || name == "..") return "temp.mps";
  if (ends_with_lower(name, ".mps") || ends_with_lower(name, ".lp")) return name;
  return name + ".mps";
}

PrivateFolder::PrivateFolder(const std::string& parent) {
  std::error_code error;
  const std::filesystem::path base =
      parent.empty() ? std::filesystem::temp_directory_path(error) : std::filesystem::path(parent);
  // mkdtemp rewrites the trailing XXXXXX in place, so `pattern` becomes the created path.
  std::string pattern = (base / "velquora-XXXXXX").string();
  // The || checks the temp_directory_path error first, so mkdtemp is never tried under a base that
  // could not be found.
  if (error || mkdtemp(&pattern[0]) == nullptr) throw std::runtime_error(cannot_write_text(base.string()));
  path_ = pattern;
}

PrivateFolder::~PrivateFolder() {
  std::error_code ignored;
  // Errors are collected rather than thrown, because a destructor must not throw.
  std::filesystem::remove_all(path_, ignored);
}

RemoteStart::RemoteStart(ModelImpl& model, const std::string& name_mapping_file) {
  nimbarest::RemoteOperationLock lock;
  signals_.emplace(relay_);
  model.fill_remote_settings();
  std::unique_ptr<TemporaryPath> model_file;
  std::unique_ptr<TemporaryPath> start_file;
  try {
    folder_.emplace(model.get_option_string("temp_folder_path"));
    const std::string file_name = remote_model_file_name(model.GetName(), !name_mapping_file.empty());
    model_file = std::make_unique<TemporaryPath>(file_name, "", folder_->path(), true, false);
    model.write_model(model_file->path().c_str(), by_extension, name_mapping_file.c_str());
    // write_model reports failure through the model's error code rather than an exception, so the
    // code is turned into one here to reach the catch below.
    if (model.GetErrorCode() != 0) throw std::runtime_error(model.GetErrorText());
    if (!model.mip_start_values.empty()) {
      start_file = std::make_unique<TemporaryPath>("start.sol", "", folder_->path(), true, false);
      if (!write_solution_file(start_solution(model, name_mapping_file), start_file->path())) {
        throw std::runtime_error(cannot_write_text(start_file->path()));
      }
    }
  } catch (const std::exception& failure) {
    write_failure_ = failure.what();
  }
  // This runs after a caught failure too, with model_file or start_file possibly still null; the
  // lock is moved into the client and held for its lifetime.
  client_.emplace(std::move(model_file), model.remote_settings, std::move(start_file), std::move(lock));
}

void RemoteStart::check_files() const {
  if (write_failure_) throw std::runtime_error(*write_failure_);
}

}  // namespace velquora::cpp_impl

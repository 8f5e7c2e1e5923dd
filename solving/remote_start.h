#pragma once

// The preparation shared by the remote starts of a model: the settings
// filled, the model (and its MIP start values) written into a folder made
// for this start alone, and the client that owns those files.

#include <optional>
#include <string>

#include "cloud/service/client.h"
#include "cloud/service/stop_signals.h"

namespace velquora::cpp_impl {

class ModelImpl;

// The uploaded model file's name: the model's name reduced to its last
// path component (so a name never places a file outside the start's
// folder), ".mps" appended unless it ends in ".mps" or ".lp" in any case;
// "temp.mps" when nothing usable is left. With `neutral` (a names mapping
// hides the model's names) only the format shows: "model.lp" for a name
// ending in ".lp", otherwise "model.mps".
std::string remote_model_file_name(const std::string& model_name, bool neutral = false);

// A folder of mode 0700 made under `parent` (the system temporary directory
// when empty) and removed with all it holds when the holder goes. Throws
// std::runtime_error with the catalog's cannot-write text when it cannot be
// made.
class PrivateFolder {
 public:
  explicit PrivateFolder(const std::string& parent);
  ~PrivateFolder();
  PrivateFolder(const PrivateFolder&) = delete;
  PrivateFolder& operator=(const PrivateFolder&) = delete;

  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

class RemoteStart {
 public:
  // Takes the remote-operation lock, puts the stop signals in force for the
  // whole operation (a stop before the upload has ended abandons it), fills
  // the model's settings and writes the files; with a names-mapping file the model goes out under neutral
  // names and start values the mapping does not list are dropped. A failed
  // write is kept, not thrown: check_files() reports it once the start's
  // output has begun.
  RemoteStart(ModelImpl& model, const std::string& name_mapping_file);

  // Throws std::runtime_error with the write failure's text, if any, so
  // nothing is sent for a model that was not written whole.
  void check_files() const;

  nimbarest::Client& client() { return *client_; }

 private:
  nimbarest::StopSignalRelay relay_;     // first: the caller learns of a stop once all else is gone
  std::optional<PrivateFolder> folder_;  // removed after the client's files
  std::optional<std::string> write_failure_;
  std::optional<nimbarest::Client> client_;
  std::optional<nimbarest::StopSignalScope> signals_;  // last: gone while the lock is still held
};

}  // namespace velquora::cpp_impl

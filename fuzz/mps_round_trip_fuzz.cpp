#include <stdlib.h>
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "agreement.h"
#include "files/mps/mps_reader.h"
#include "input_file.h"

namespace {

// The written file, in a folder of this run's own that goes at exit.
class WrittenFile {
 public:
  WrittenFile() {
    char folder[] = "/tmp/velquora-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    folder_ = folder;
    path_ = folder_ + "/written.mps";
  }
  ~WrittenFile() {
    unlink(path_.c_str());
    rmdir(folder_.c_str());
  }
  const std::string& path() const { return path_; }

 private:
  std::string folder_;
  std::string path_;
};

const std::string& written_path() {
  static const WrittenFile file;
  return file.path();
}

}  // namespace

// Each model the reader takes is written and read again, and must come back
// the same under the names the writer gave.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velquora::cpp_impl::VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  const auto first = velquora::cpp_impl::read_mps_file(path.c_str(), quiet);
  if (first && !velquora_fuzz::mps_round_trip_agrees(*first, written_path())) std::abort();
  return 0;
}

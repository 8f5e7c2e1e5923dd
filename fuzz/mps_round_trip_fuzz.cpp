#include <stdlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>

#include "agreement.h"
#include "files/mps/mps_reader.h"
#include "input_file.h"

namespace {

// The written file's path, in a folder of this run's own.
const std::string& written_path() {
  static const std::string path = [] {
    char folder[] = "/tmp/velquora-fuzz-XXXXXX";
    if (mkdtemp(folder) == nullptr) std::abort();
    return std::string(folder) + "/written.mps";
  }();
  return path;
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

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "agreement.h"
#include "files/mps/mps_reader.h"
#include "input_file.h"

namespace {

// In memory like the input: a run that aborts leaves no written file behind.
const std::string& written_path() {
  static const velquora_fuzz::MemoryFile file("velquora-fuzz-written");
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

#include <cstddef>
#include <cstdint>

#include "files/mps_reader.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velquora::cpp_impl::VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  velquora::cpp_impl::read_mps_file(path.c_str(), quiet);
  return 0;
}

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "agreement.h"
#include "files/mps/mps_reader.h"
#include "input_file.h"
#include "velquora/model_record.h"

// Each input is read twice: the first read enters its names in the names
// holder, the second finds them there. Both must agree on every bound, value
// and name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velquora::cpp_impl;
  const VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  const std::shared_ptr<velquora::record::Model> first = read_mps_file(path.c_str(), quiet);
  const std::shared_ptr<velquora::record::Model> again = read_mps_file(path.c_str(), quiet);
  if (!velquora_fuzz::same_read(first.get(), again.get())) std::abort();
  return 0;
}

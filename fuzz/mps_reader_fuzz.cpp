#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "agreement.h"
#include "files/mps/mps_reader.h"
#include "input_file.h"
#include "velquora/model_record.h"

// Each input is read on one thread and again with workers splitting it into
// stretches of a few bytes: both reads must agree on every bound, value and
// name.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velquora::cpp_impl;
  const VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  const std::shared_ptr<velquora::record::Model> alone = read_mps_file(path.c_str(), quiet, MpsReadThreads{});
  const MpsReadThreads tiny{2, 1 + size % 61, 0};
  const std::shared_ptr<velquora::record::Model> helped = read_mps_file(path.c_str(), quiet, tiny);
  if (!velquora_fuzz::same_read(alone.get(), helped.get())) std::abort();
  return 0;
}

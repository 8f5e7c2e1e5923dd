/*
 * Feeds any bytes to the LP reader through the shared in-memory input file, with
 * default-constructed log options, and drops whatever model it fills in.
 */
#include <cstddef>
#include <cstdint>
#include <memory>

#include "files/lp/lp_reader.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const velquora::cpp_impl::VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  std::shared_ptr<velquora::record::Model> model;
  velquora::cpp_impl::read_lp_model_record(quiet, path, model);
  return 0;
}

/*
 * Passes any bytes, held in the shared in-memory input file, to the names-mapping reader, then
 * applies the same file as a mapping to a solution holding one value and one dual value.
 */
#include <cstddef>
#include <cstdint>

#include "files/names/names_mapping.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velquora::cpp_impl;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  read_names_mapping(path, kModelToNeutral);
  UniversalSolution solution;
  solution.values.emplace("x", 1.0);
  solution.dual_values.emplace("c", 2.0);
  apply_names_mapping(path, solution);
  return 0;
}

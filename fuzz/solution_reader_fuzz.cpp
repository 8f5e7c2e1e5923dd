#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "agreement.h"
#include "files/solution_file.h"
#include "input_file.h"

// Both entry points must agree, value for value and bit for bit (a NaN read
// from "x nan" never equals itself): the text reader sees the input at once,
// the file reader in blocks whose boundaries fall elsewhere.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using velquora::cpp_impl::UniversalSolution;
  UniversalSolution from_text;
  velquora::cpp_impl::read_solution_text(from_text, std::string_view(reinterpret_cast<const char*>(data), size));
  UniversalSolution from_file;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  if (!velquora::cpp_impl::read_solution_file(from_file, path.c_str())) std::abort();
  if (!velquora_fuzz::same_solutions(from_text, from_file)) std::abort();
  return 0;
}

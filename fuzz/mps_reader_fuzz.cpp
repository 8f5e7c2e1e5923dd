#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "files/mps/mps_reader.h"
#include "input_file.h"
#include "velquora/model_record.h"

namespace {

// The shape of a read: whether it succeeded, and how much it read.
bool same_shape(const velquora::record::Model* a, const velquora::record::Model* b) {
  if ((a == nullptr) != (b == nullptr)) return false;
  if (a == nullptr) return true;
  if (a->variables.size() != b->variables.size() || a->constraints.size() != b->constraints.size() ||
      a->objective.linear.size() != b->objective.linear.size())
    return false;
  for (std::size_t r = 0; r < a->constraints.size(); ++r)
    if (a->constraints[r].expression.linear.size() != b->constraints[r].expression.linear.size()) return false;
  return true;
}

}  // namespace

// Each input is read on one thread and again with workers splitting it into
// stretches of a few bytes: both reads must agree.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace velquora::cpp_impl;
  const VelquoraLogOptions quiet;
  const auto& path = velquora_fuzz::input_file().hold(data, size);
  const std::shared_ptr<velquora::record::Model> alone = read_mps_file(path.c_str(), quiet, MpsReadThreads{});
  const MpsReadThreads tiny{2, 1 + size % 61, 0};
  const std::shared_ptr<velquora::record::Model> helped = read_mps_file(path.c_str(), quiet, tiny);
  if (!same_shape(alone.get(), helped.get())) std::abort();
  return 0;
}

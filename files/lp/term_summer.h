#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Sums the linear terms of one column into one: the first term's place is
// kept, zero coefficients and zero sums are dropped. Linear in the terms.
class TermSummer {
 public:
  explicit TermSummer(std::size_t columns) : slot_(columns, -1) {}
  // Valid until the next call. Every index must be below `columns`.
  const std::vector<record::LinearTerm>& sum(const std::vector<record::LinearTerm>& terms);

 private:
  std::vector<std::int32_t> slot_;  // place in summed_ per column, or -1
  std::vector<record::LinearTerm> summed_;
};

}  // namespace velquora::cpp_impl

#include "core/huge_pages.h"

#include <sys/mman.h>

#include <cstdint>

#include "core/zeroed_block.h"

namespace velquora::cpp_impl {

namespace {

// A huge page is backed in full once touched: in a smaller array the part
// past the end could cost more memory than the faults it saves.
constexpr std::size_t kSmallestAdvised = 4 * ZeroedBlock::kHugePage;

}  // namespace

void advise_huge_pages(const void* data, std::size_t bytes) {
  constexpr std::uintptr_t kHugePage = ZeroedBlock::kHugePage;
  if (bytes < kSmallestAdvised) return;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kHugePage - 1) & ~(kHugePage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kHugePage - 1);
  if (data == nullptr || last <= first) return;
  madvise(reinterpret_cast<void*>(first), last - first, MADV_HUGEPAGE);
}

void populate_pages(void* data, std::size_t bytes) {
  constexpr std::uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<std::uintptr_t>(data);
  const std::uintptr_t first = (start + kPage - 1) & ~(kPage - 1);
  const std::uintptr_t last = (start + bytes) & ~(kPage - 1);
  if (data == nullptr || last <= first) return;
#ifdef MADV_POPULATE_WRITE
  // Older kernels refuse it: their pages fault in one by one as before.
  madvise(reinterpret_cast<void*>(first), last - first, MADV_POPULATE_WRITE);
#endif
}

}  // namespace velquora::cpp_impl

#include "core/huge_pages.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>

#include "core/zeroed_block.h"

namespace velquora::cpp_impl {

namespace {

// The most a heap's growth is mapped at once: glibc grows its heap by the
// request and 128 KiB.
constexpr std::ptrdiff_t kMostHeapGrowth = std::ptrdiff_t{1} << 20;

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

HeapGrowthMapper::HeapGrowthMapper() : seen_end_(static_cast<char*>(sbrk(0))) {}

void HeapGrowthMapper::map_gained_pages() {
  char* const end = static_cast<char*>(sbrk(0));
  if (end > seen_end_ && end - seen_end_ <= kMostHeapGrowth)
    populate_pages(seen_end_, static_cast<std::size_t>(end - seen_end_));
  seen_end_ = end;
}

}  // namespace velquora::cpp_impl

#include "core/zeroed_block.h"

#include <sys/mman.h>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <new>

#include "core/huge_pages.h"

namespace velquora::cpp_impl {

ZeroedBlock::ZeroedBlock(std::size_t bytes) {
  if (bytes == 0) return;
  if (bytes < kHugePage) {
    // Mapped in one call before the zeroing touches every page.
    data_ = std::malloc(bytes);
    if (data_ == nullptr) throw std::bad_alloc();
    populate_pages(data_, bytes);
    std::memset(data_, 0, bytes);
    bytes_ = bytes;
    return;
  }
  // Map a huge page more and keep the aligned part.
  void* mapped = mmap(nullptr, bytes + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  const std::size_t head = aligned - start;
  if (head != 0) munmap(mapped, head);
  if (head != kHugePage) munmap(reinterpret_cast<void*>(aligned + bytes), kHugePage - head);
  data_ = reinterpret_cast<void*>(aligned);
  bytes_ = bytes;
  // Advice only: without huge pages the block works the same.
  madvise(data_, bytes_, MADV_HUGEPAGE);
  populate_pages(data_, bytes_);
}

ZeroedBlock::~ZeroedBlock() {
  if (on_huge_pages())
    munmap(data_, bytes_);
  else
    std::free(data_);
}

}  // namespace velquora::cpp_impl

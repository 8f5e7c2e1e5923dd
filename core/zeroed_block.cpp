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
  if (bytes < kSmallestOnHugePages) {
    // Mapped in one call before the zeroing touches every page.
    data_ = std::malloc(bytes);
    if (data_ == nullptr) throw std::bad_alloc();
    populate_pages(data_, bytes);
    std::memset(data_, 0, bytes);
    bytes_ = bytes;
    return;
  }
  // A huge page backs only a range it fills: whole huge pages, mapped with
  // one more to keep the aligned part.
  const std::size_t whole = (bytes + kHugePage - 1) & ~(kHugePage - 1);
  void* mapped = mmap(nullptr, whole + kHugePage, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) throw std::bad_alloc();
  const auto start = reinterpret_cast<std::uintptr_t>(mapped);
  const std::uintptr_t aligned = (start + kHugePage - 1) & ~(std::uintptr_t{kHugePage} - 1);
  const std::size_t head = aligned - start;
  if (head != 0) munmap(mapped, head);
  if (head != kHugePage) munmap(reinterpret_cast<void*>(aligned + whole), kHugePage - head);
  data_ = reinterpret_cast<void*>(aligned);
  bytes_ = whole;
  // Advice only: without huge pages the block works the same, and only the
  // asked-for part of it is mapped.
  madvise(data_, bytes_, MADV_HUGEPAGE);
  populate_pages(data_, bytes);
}

ZeroedBlock::~ZeroedBlock() {
  if (on_huge_pages())
    munmap(data_, bytes_);
  else
    std::free(data_);
}

}  // namespace velquora::cpp_impl

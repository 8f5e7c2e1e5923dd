#include "core/huge_pages.h"

#include <gtest/gtest.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/zeroed_block.h"

namespace velquora::cpp_impl {
namespace {

// The VmFlags line of the mapping that holds `address`, or "" when none.
std::string mapping_flags(const void* address) {
  std::ifstream maps("/proc/self/smaps");
  const auto at = reinterpret_cast<std::uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(maps, line)) {
    std::uintptr_t first = 0, last = 0;
    char dash = 0;
    std::istringstream range(line);
    if (range >> std::hex >> first >> dash >> last && dash == '-') {
      inside = first <= at && at < last;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line;
    }
  }
  return "";
}

TEST(HugePages, GrowingKeepsTheElementsAndAdvisesLargeArrays) {
  std::vector<std::int64_t> values;
  for (std::int64_t i = 0; i < 1000000; ++i) push_back_on_huge_pages(values, i);
  for (std::int64_t i = 0; i < 1000000; i += 99991) ASSERT_EQ(values[static_cast<std::size_t>(i)], i);

  // Growing takes at least twice the room, as push_back does.
  const std::size_t before = values.capacity();
  reserve_more_on_huge_pages(values, before - values.size() + 1);
  EXPECT_GE(values.capacity(), 2 * before);
  EXPECT_EQ(values[999999], 999999);
  // Ranges too small for a whole huge page, or none, are no error.
  advise_huge_pages(values.data(), 1000);
  advise_huge_pages(nullptr, 0);

  if (!std::filesystem::exists("/sys/kernel/mm/transparent_hugepage/enabled")) {
    GTEST_SKIP() << "this kernel has no transparent huge pages";
  }
  // A huge page in the middle of the 16 MB array carries the advice ("hg").
  const char* middle = reinterpret_cast<const char*>(values.data()) + 4 * ZeroedBlock::kHugePage;
  EXPECT_NE(mapping_flags(middle).find(" hg"), std::string::npos) << mapping_flags(middle);
}

// Whether every page of the range is in memory.
bool resident(const void* data, std::size_t bytes) {
  const std::size_t page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
  const auto start = reinterpret_cast<std::uintptr_t>(data) & ~(page - 1);
  std::vector<unsigned char> pages((reinterpret_cast<std::uintptr_t>(data) + bytes - start + page - 1) / page);
  if (mincore(reinterpret_cast<void*>(start), pages.size() * page, pages.data()) != 0) return false;
  for (const unsigned char p : pages)
    if ((p & 1) == 0) return false;
  return true;
}

TEST(HugePages, AdditionsMapTheRoomAheadAStretchAtATime) {
  std::vector<std::int64_t> values;
  values.reserve(4 * kMappedAhead / sizeof(std::int64_t));
  // The first element of the array's second stretch.
  const auto first_stretch_end = (reinterpret_cast<std::uintptr_t>(values.data()) / kMappedAhead + 1) * kMappedAhead;
  const std::size_t before =
      (first_stretch_end - reinterpret_cast<std::uintptr_t>(values.data())) / sizeof(std::int64_t);
  for (std::size_t i = 0; i <= before; ++i) push_back_on_huge_pages(values, static_cast<std::int64_t>(i));
  const void* stretch = reinterpret_cast<const void*>(first_stretch_end);
#ifdef MADV_POPULATE_WRITE
  if (madvise(const_cast<void*>(stretch), 4096, MADV_POPULATE_WRITE) != 0) GTEST_SKIP() << "no MADV_POPULATE_WRITE";
  // The rest of the stretch was mapped before anything was written there.
  EXPECT_TRUE(resident(stretch, kMappedAhead));
#endif
  EXPECT_EQ(values.back(), static_cast<std::int64_t>(before));
}

TEST(HugePages, TheHeapsGrowthIsMappedAtOnce) {
  HeapGrowthMapper heap_growth;
  const char* const start = static_cast<const char*>(sbrk(0));
  std::vector<std::unique_ptr<char[]>> blocks;
  while (sbrk(0) == start && blocks.size() < 100000) blocks.emplace_back(new char[1000]);
  const char* const end = static_cast<const char*>(sbrk(0));
  if (end == start) GTEST_SKIP() << "the allocator does not grow a heap by brk";
  heap_growth.map_gained_pages();
#ifdef MADV_POPULATE_WRITE
  // Past the blocks, the heap's new pages were touched by nothing else.
  EXPECT_TRUE(resident(start, static_cast<std::size_t>(end - start)));
#endif
}

}  // namespace
}  // namespace velquora::cpp_impl

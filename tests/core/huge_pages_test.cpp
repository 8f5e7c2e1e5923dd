#include "core/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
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

}  // namespace
}  // namespace velquora::cpp_impl

#include "files/lp/lp_column_index.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <map>

namespace velquora::cpp_impl {
namespace {

// Ids met in any order, below and above the first one, far apart or close:
// each keeps its own entry, and an unset one reads as none.
TEST(LpColumnIndex, KeepsEveryIdsEntryWhateverTheOrderOfFirstUse) {
  const std::int32_t ids[] = {500000, 500001, 499999, 7, 500002, 0, 1 << 20, 8, 499998, 123456};
  LpColumnIndex index;
  std::map<std::int32_t, std::int32_t> expected;
  std::int32_t next = 0;
  for (const std::int32_t id : ids) {
    EXPECT_EQ(index[id], LpColumnIndex::kNone) << id;
    index[id] = next;
    expected[id] = next++;
    for (const auto& [seen, value] : expected) ASSERT_EQ(index[seen], value) << "after " << id;
  }
  EXPECT_EQ(index[499997], LpColumnIndex::kNone);
  EXPECT_EQ(index[1], LpColumnIndex::kNone);
  index.clear();
  EXPECT_EQ(index[500000], LpColumnIndex::kNone);
  EXPECT_EQ(index[3], LpColumnIndex::kNone);
}

}  // namespace
}  // namespace velquora::cpp_impl

#include "files/mps/column_entries.h"

#include <gtest/gtest.h>

#include <tuple>
#include <vector>

namespace velquora::cpp_impl {
namespace {

using Entry = std::tuple<std::int32_t, std::int32_t, double>;  // row, column, value

std::vector<Entry> drained(ColumnEntries& entries) {
  std::vector<Entry> out;
  entries.drain([&](std::int32_t row, std::int32_t column, double value) { out.emplace_back(row, column, value); },
                [](std::int32_t) {});
  return out;
}

TEST(ColumnEntries, HandsOutEveryEntryInOrderAcrossChunksAndRuns) {
  // Runs of varied lengths, one longer than a chunk, a column met again
  // after others, negative and repeated values.
  const std::size_t lengths[] = {1, 3, ColumnEntries::kChunkSize + 5, 2, 7, ColumnEntries::kChunkSize - 1};
  const std::int32_t columns[] = {0, 1, 2, 1, 5, 0};
  ColumnEntries entries;
  std::vector<Entry> pushed;
  for (std::size_t run = 0; run < std::size(lengths); ++run) {
    for (std::size_t k = 0; k < lengths[run]; ++k) {
      const auto row = static_cast<std::int32_t>((run * 31 + k * 7) % 1000);
      const double value = k % 3 == 0 ? -1.5 * static_cast<double>(k) : 1.0;
      entries.push(columns[run], row, value);
      pushed.emplace_back(row, columns[run], value);
    }
  }
  EXPECT_EQ(entries.size(), pushed.size());
  EXPECT_EQ(drained(entries), pushed);

  // Empty afterwards, and usable again.
  EXPECT_EQ(entries.size(), 0u);
  EXPECT_TRUE(drained(entries).empty());
  entries.push(4, 9, 2.5);
  EXPECT_EQ(drained(entries), (std::vector<Entry>{{9, 4, 2.5}}));
}

}  // namespace
}  // namespace velquora::cpp_impl

#include "core/zeroed_block.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>

namespace velquora::cpp_impl {
namespace {

TEST(ZeroedBlock, IsZeroedWritableAndAlignedWhenOnHugePages) {
  // A table of 16k slots and more (256 KiB) sits on huge pages of its own.
  const std::size_t table_of_16k_slots = 16384 * 16;
  for (const std::size_t bytes :
       {std::size_t{12345}, table_of_16k_slots - 1, table_of_16k_slots, 2 * ZeroedBlock::kHugePage + 1}) {
    ZeroedBlock block(bytes);
    auto* data = static_cast<unsigned char*>(block.data());
    ASSERT_NE(data, nullptr);
    EXPECT_EQ(block.on_huge_pages(), bytes >= table_of_16k_slots) << bytes;
    if (block.on_huge_pages()) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(data) % ZeroedBlock::kHugePage, 0u);
    }
    EXPECT_EQ(data[0], 0);
    EXPECT_EQ(data[bytes / 2], 0);
    EXPECT_EQ(data[bytes - 1], 0);
    std::memset(data, 0xab, bytes);

    // Moving hands the memory over; the emptied block frees nothing.
    ZeroedBlock moved(std::move(block));
    EXPECT_EQ(block.data(), nullptr);
    EXPECT_EQ(static_cast<unsigned char*>(moved.data())[bytes - 1], 0xab);
    block = std::move(moved);
    EXPECT_EQ(static_cast<unsigned char*>(block.data())[0], 0xab);
  }
  EXPECT_EQ(ZeroedBlock(0).data(), nullptr);
}

}  // namespace
}  // namespace velquora::cpp_impl

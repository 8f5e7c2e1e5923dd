#pragma once

#include <cstddef>
#include <utility>

namespace velquora::cpp_impl {

// Zeroed memory for a table, whose entries land all over it: its pages are
// mapped in one call rather than a fault each. A small block comes from the
// heap, whose reused pages are mapped already. A block of an eighth of a huge
// page or more is mapped apart from the heap on whole huge pages, aligned and
// advised to use them: look-ups that land anywhere in it then rarely miss the
// address cache, filling it costs a fault or two rather than hundreds (each
// dear on a virtual machine), and freeing it gives the memory back at once.
// The rest of its last huge page is memory spent only where huge pages are in
// use: under 2 MiB a block, in tables of many thousand names.
class ZeroedBlock {
 public:
  static constexpr std::size_t kHugePage = std::size_t{1} << 21;
  static constexpr std::size_t kSmallestOnHugePages = kHugePage / 8;

  ZeroedBlock() = default;
  // Throws std::bad_alloc when the memory cannot be had.
  explicit ZeroedBlock(std::size_t bytes);
  ZeroedBlock(ZeroedBlock&& other) noexcept
      : data_(std::exchange(other.data_, nullptr)), bytes_(std::exchange(other.bytes_, 0)) {}
  ZeroedBlock& operator=(ZeroedBlock&& other) noexcept {
    ZeroedBlock(std::move(other)).swap(*this);
    return *this;
  }
  ~ZeroedBlock();

  void* data() const { return data_; }
  bool on_huge_pages() const { return bytes_ >= kSmallestOnHugePages; }

 private:
  void swap(ZeroedBlock& other) noexcept {
    std::swap(data_, other.data_);
    std::swap(bytes_, other.bytes_);
  }

  void* data_ = nullptr;
  std::size_t bytes_ = 0;
};

}  // namespace velquora::cpp_impl

#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace velquora::cpp_impl {

struct MatrixTriplet {
  std::int32_t row;
  std::int32_t column;
  double value;
};

// Matrix entries collected in file order, in fixed-size chunks that are freed
// one by one while they are handed out, so moving the entries into their rows
// needs little more memory than the rows themselves.
class TripletChunks {
 public:
  // 64 KiB: small enough for the allocator to reuse freed chunks for the rows.
  static constexpr std::size_t kChunkSize = 4096;

  void push(std::int32_t row, std::int32_t column, double value) {
    if (last_size_ == kChunkSize) {
      chunks_.emplace_back(new MatrixTriplet[kChunkSize]);
      last_size_ = 0;
    }
    chunks_.back()[last_size_++] = MatrixTriplet{row, column, value};
  }

  std::size_t size() const {
    return chunks_.empty() ? 0 : (chunks_.size() - 1) * kChunkSize + last_size_;
  }

  // Hands every entry to fn in the order pushed and leaves the store empty.
  template <class Fn>
  void drain(Fn&& fn) {
    for (std::size_t c = 0; c < chunks_.size(); ++c) {
      const std::size_t count = c + 1 == chunks_.size() ? last_size_ : kChunkSize;
      for (std::size_t i = 0; i < count; ++i) fn(chunks_[c][i]);
      chunks_[c].reset();
    }
    chunks_.clear();
    last_size_ = kChunkSize;
  }

 private:
  std::vector<std::unique_ptr<MatrixTriplet[]>> chunks_;
  std::size_t last_size_ = kChunkSize;
};

}  // namespace velquora::cpp_impl

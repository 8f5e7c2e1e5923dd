#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "core/huge_pages.h"

namespace velquora::cpp_impl {

// Matrix entries in the order they come, column by column: each entry keeps
// only its row and value (12 bytes, rows and values in separate arrays so
// nothing is padding), and a run per column records how many follow. Entries
// and runs sit in fixed-size chunks, freed one by one while the entries are
// handed out, so that the allocator reuses them for the rows the entries move
// into; growing never copies.
class ColumnEntries {
 public:
  // 48 KiB: small enough for the allocator to reuse freed chunks for rows.
  static constexpr std::size_t kChunkSize = 4096;

  void push(std::int32_t column, std::int32_t row, double value) {
    if (run_ == nullptr || run_->column != column || run_->count == kMaxRun) start_run(column);
    ++run_->count;
    if (last_size_ == kChunkSize) {
      chunks_.emplace_back(new Chunk);
      populate_pages(chunks_.back().get(), sizeof(Chunk));
      last_size_ = 0;
    }
    Chunk& chunk = *chunks_.back();
    chunk.rows[last_size_] = row;
    chunk.values[last_size_] = value;
    ++last_size_;
  }

  std::size_t size() const { return chunks_.empty() ? 0 : (chunks_.size() - 1) * kChunkSize + last_size_; }

  // How far ahead of an entry drain() tells its row.
  static constexpr std::size_t kLookahead = 8;

  // Hands every entry to fn(row, column, value) in the order pushed and
  // leaves the store empty. coming(row) learns most entries' rows
  // kLookahead entries before they are handed out, to load what they need.
  template <class Fn, class Coming>
  void drain(Fn&& fn, Coming&& coming) {
    std::size_t chunk = 0;
    std::size_t at = 0;
    const auto filled = [&] { return chunk + 1 == chunks_.size() ? last_size_ : kChunkSize; };
    std::size_t chunk_size = chunks_.empty() ? 0 : filled();
    for (std::size_t r = 0; r < run_chunks_.size(); ++r) {
      const std::size_t runs = r + 1 == run_chunks_.size() ? last_run_count_ : kRunChunkSize;
      for (std::size_t i = 0; i < runs; ++i) {
        const Run& run = run_chunks_[r][i];
        for (std::uint32_t k = 0; k < run.count; ++k, ++at) {
          if (at == kChunkSize) {
            chunks_[chunk++].reset();
            chunk_size = filled();
            at = 0;
          }
          const Chunk& entries = *chunks_[chunk];
          if (at + kLookahead < chunk_size) coming(entries.rows[at + kLookahead]);
          fn(entries.rows[at], run.column, entries.values[at]);
        }
      }
      run_chunks_[r].reset();
    }
    chunks_.clear();
    run_chunks_.clear();
    run_ = nullptr;
    last_size_ = kChunkSize;
    last_run_count_ = kRunChunkSize;
  }

 private:
  struct Chunk {
    double values[kChunkSize];
    std::int32_t rows[kChunkSize];
  };
  struct Run {
    std::int32_t column;
    std::uint32_t count;
  };
  static constexpr std::uint32_t kMaxRun = std::numeric_limits<std::uint32_t>::max();
  static constexpr std::size_t kRunChunkSize = 4096;

  void start_run(std::int32_t column) {
    if (last_run_count_ == kRunChunkSize) {
      run_chunks_.emplace_back(new Run[kRunChunkSize]);
      populate_pages(run_chunks_.back().get(), kRunChunkSize * sizeof(Run));
      last_run_count_ = 0;
    }
    run_ = &run_chunks_.back()[last_run_count_++];
    *run_ = Run{column, 0};
  }

  std::vector<std::unique_ptr<Chunk>> chunks_;
  std::vector<std::unique_ptr<Run[]>> run_chunks_;
  Run* run_ = nullptr;  // the last run
  std::size_t last_size_ = kChunkSize;
  std::size_t last_run_count_ = kRunChunkSize;
};

}  // namespace velquora::cpp_impl

#pragma once

// The linear part of a record by column, for the writers: the record is held
// by row, and a transposed copy would cost more memory than the writing
// itself. Columns are taken a block at a time, each block gathered by one
// pass over the rows into a small buffer. A row whose terms come in column
// order (or in column order from some term on, round to the start) is noted
// with the block of its next term and where that term is, so a pass reads
// only the rows it needs, and of those only the terms of its block; other
// rows are read in full by every pass.

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// Where a scan for due rows stopped (the row to go on from) and how many it
// found.
struct DueScan {
  std::size_t next;
  std::size_t count;
};

// The rows from `first` on whose byte in `next` is `block` or `every`, into
// `due`, until it holds `capacity` or nearly: sixteen rows at a time where
// the processor allows. The plain twin, a row at a time, is what the fast
// version is tested against and what runs where there is no fast one.
DueScan collect_due_bytes(const std::uint8_t* next, std::size_t rows, std::size_t first, std::uint8_t block,
                          std::uint8_t every, std::uint32_t* due, std::size_t capacity);
DueScan collect_due_bytes_plain(const std::uint8_t* next, std::size_t rows, std::size_t first, std::uint8_t block,
                                std::uint8_t every, std::uint32_t* due, std::size_t capacity);

class LegalNames;

// A read-only run of elements of a flat array.
template <typename T>
struct ConstSpan {
  const T* first = nullptr;
  const T* last = nullptr;
  const T* begin() const { return first; }
  const T* end() const { return last; }
  bool empty() const { return first == last; }
  std::size_t size() const { return static_cast<std::size_t>(last - first); }
};

class ColumnBlocks {
 public:
  // One entry of a column: its row, or kObjectiveRow, the summed coefficient,
  // and the row's legal name when the names were given (else null).
  struct Entry {
    std::int32_t row;
    double coefficient;
    std::string_view name;
  };
  static constexpr std::int32_t kObjectiveRow = -1;

  // `max_entries` bounds a block's buffer, unless a single group of columns
  // holds more. `names`, when given, names the entries' rows.
  explicit ColumnBlocks(const record::Model& model, std::size_t max_entries = 0, const LegalNames* names = nullptr);

  // Calls visit(column, ConstSpan<Entry>) for every column in order. A
  // column's entries come in row order, the objective first; the terms of
  // one column in one row are summed in term order, and zero coefficients and
  // zero sums are left out.
  template <typename Visit>
  void for_each_column(Visit visit) {
    const std::size_t columns = model_.variables.size();
    for (std::size_t block = 0; block < block_ends_.size(); ++block) {
      const std::size_t first_group = block == 0 ? 0 : block_ends_[block - 1];
      gather(block);
      for (std::size_t g = first_group; g < block_ends_[block]; ++g) {
        order_group(g - first_group, group_entries_[g]);
        const std::size_t base = g << group_shift_;
        const std::size_t end = std::min(columns, base + (std::size_t{1} << group_shift_));
        for (std::size_t c = base; c < end; ++c) {
          const std::size_t size = sum_column(c - base);
          visit(c, ConstSpan<Entry>{column_.get(), column_.get() + size});
        }
      }
    }
  }

 private:
  // Groups of columns are counted and ordered as one: 2^group_shift_
  // columns, at most kLargestGroup.
  static constexpr std::size_t kLargestGroupShift = 6;
  static constexpr std::size_t kLargestGroup = std::size_t{1} << kLargestGroupShift;
  // A row's place of its first term when it has none, or when its terms are
  // in no column order.
  static constexpr std::uint32_t kNoTerms = 0xFFFFFFFEu;
  static constexpr std::uint32_t kInNoOrder = 0xFFFFFFFFu;

  struct Staged {
    double coefficient;
    const char* name;
    std::uint32_t name_length;
    std::int32_t row;
  };
  // The columns [first, first + width) of one pass, the block `block`.
  struct Span {
    std::uint32_t first;
    std::uint32_t width;
    std::size_t block;
  };

  void plan_blocks(std::size_t max_entries);
  // Calls f with a value of the smallest type that numbers every block and
  // the two marks: the type of the rows' next blocks.
  template <typename F>
  void with_block_type(F f) const {
    const std::size_t values = block_ends_.size() + 2;
    if (values <= std::size_t{1} << 8)
      f(std::uint8_t{});
    else if (values <= std::size_t{1} << 16)
      f(std::uint16_t{});
    else
      f(std::uint32_t{});
  }
  template <typename Block>
  std::vector<Block>& next_blocks() {
    if constexpr (sizeof(Block) == 1)
      return next_blocks_8_;
    else if constexpr (sizeof(Block) == 2)
      return next_blocks_16_;
    else
      return next_blocks_32_;
  }
  template <typename Block>
  void set_next_blocks();
  // Counts the terms into group_entries_ and `total`; gives the place of the
  // first term in column order, or kNoTerms or kInNoOrder.
  std::uint32_t count_terms(const std::vector<record::LinearTerm>& terms, std::size_t& total);
  // The block of the term at `first` (a place count_terms gave), or kNoBlock
  // or kEveryBlock.
  template <typename Block>
  Block first_block(const std::vector<record::LinearTerm>& terms, std::uint32_t first) const;
  std::size_t block_of(std::int32_t column) const;
  // Stages the block's groups in group order in staged_.
  void gather(std::size_t block);
  template <typename Block>
  void stage_rows(Span span);
  // Collects in due_ the rows from `first` on whose next block is `block` or
  // every block, until due_ is nearly full; gives the row to go on from.
  template <typename Block>
  std::size_t collect_due(const std::vector<Block>& next, std::size_t first, Block block);
  // Stages the rows of due_, loading each row's header and next terms a few
  // rows ahead of its turn.
  template <typename Block>
  void stage_due(Span span, std::vector<Block>& next);
  // Stages a row's terms of the span, from `next_term` on, when `next` is the
  // span's block, and gives the block of the row's next term, whose place
  // goes to `next_term`.
  template <typename Block>
  Block stage(Span span, std::int32_t row, const std::vector<record::LinearTerm>& terms, Block next,
              std::uint32_t& next_term);
  void stage_all(Span span, std::int32_t row, const std::vector<record::LinearTerm>& terms);
  // Orders the staged entries of the block's group `offset`, which holds
  // `count`, by column in order_ and starts_.
  void order_group(std::size_t offset, std::size_t count);
  // Fills column_ with the ordered group's column at `offset`, summed, and
  // gives how many entries it holds.
  std::size_t sum_column(std::size_t offset);
  std::string_view name_of(std::int32_t row) const;
  void put(std::uint32_t slot, const Staged& entry, std::uint32_t column) {
    staged_[slot] = entry;
    staged_columns_[slot] = static_cast<std::uint8_t>(column & ((std::uint32_t{1} << group_shift_) - 1));
  }

  const record::Model& model_;
  const LegalNames* names_;
  std::unique_ptr<std::string_view[]> row_names_;  // when the names were given
  std::size_t group_shift_;
  std::vector<std::uint32_t> group_entries_;  // entries per group of columns
  std::vector<std::uint32_t> block_ends_;     // the group after each block
  std::vector<std::uint32_t> group_blocks_;   // the block of each group
  // Per row, the block of its next term, in the type with_block_type gives;
  // the other two stay empty.
  std::vector<std::uint8_t> next_blocks_8_;
  std::vector<std::uint16_t> next_blocks_16_;
  std::vector<std::uint32_t> next_blocks_32_;
  // Per row in column order, the place of its next term in its terms.
  std::unique_ptr<std::uint32_t[]> next_terms_;
  std::size_t objective_next_ = 0;
  std::uint32_t objective_at_ = 0;
  // Uninitialised: filled by each pass, with one slot more than the largest
  // block's entries for the terms outside the block.
  std::unique_ptr<Staged[]> staged_;
  std::unique_ptr<std::uint8_t[]> staged_columns_;  // each entry's column within its group
  // Per group of the block, where its next entry goes; the last one is a
  // slot past the block's entries that takes the terms outside it.
  std::vector<std::uint32_t> fill_;
  // The due rows of a pass, a batch at a time; due_count_ of them are set.
  std::array<std::uint32_t, 256> due_;
  std::size_t due_count_ = 0;
  std::unique_ptr<std::uint32_t[]> order_;                 // one group's entries by column
  std::array<std::uint32_t, kLargestGroup + 1> starts_{};  // per column of the group, into order_
  // One column's entries, as many as the largest column so far has needed.
  std::unique_ptr<Entry[]> column_;
  std::size_t column_capacity_ = 0;
};

}  // namespace velquora::cpp_impl

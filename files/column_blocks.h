#pragma once

// The linear part of a record by column, for the MPS writer: the record is
// held by row, and a full transposed copy would cost more than the file's
// own writing. Columns are taken a block at a time, each block gathered by
// one pass over the rows into a buffer of bounded size.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "files/name_legalization.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ColumnBlocks {
 public:
  // One entry of a column: its row, or kObjectiveRow, and the summed coefficient.
  struct Entry {
    std::int32_t row;
    double coefficient;
  };
  static constexpr std::int32_t kObjectiveRow = -1;

  // `max_entries` bounds a block's buffer, unless a single group of columns
  // holds more.
  explicit ColumnBlocks(const Model& model, std::size_t max_entries = 0);

  // Calls visit(column, ConstSpan<Entry>) for every column in order. A
  // column's entries come in row order, the objective first; the terms of
  // one column in one row are summed in term order, and zero coefficients and
  // zero sums are left out.
  template <typename Visit>
  void for_each_column(Visit visit) {
    const std::size_t columns = model_.variables.size();
    std::size_t group = 0;
    for (std::size_t first = 0; first < columns;) {
      std::size_t entries = 0;
      const std::size_t last = next_block_end(group, entries);
      gather(first, last, entries);
      for (std::size_t c = first; c < last; ++c) {
        sum_column(c - first);
        visit(c, ConstSpan<Entry>{column_.data(), column_.data() + column_.size()});
      }
      first = last;
    }
  }

 private:
  struct Staged {
    std::uint32_t column;  // from the block's first column
    std::int32_t row;
    double coefficient;
  };

  // The end column of the block that starts at `group`, and the block's
  // count of entries; moves `group` on.
  std::size_t next_block_end(std::size_t& group, std::size_t& entries) const;
  // Stages the columns [first, last), which hold `count` entries before
  // summing, and orders them by column in starts_ and order_.
  void gather(std::size_t first, std::size_t last, std::size_t count);
  // Fills column_ with the block's column at `offset`, summed.
  void sum_column(std::size_t offset);
  Staged* stage(Staged* at, std::size_t first, std::size_t last, std::int32_t row,
                const std::vector<LinearTerm>& terms) const;

  const Model& model_;
  std::size_t max_entries_;
  std::vector<std::size_t> group_entries_;  // entries per group of columns
  std::unique_ptr<Staged[]> staged_;  // uninitialised: filled by each pass
  std::size_t staged_capacity_ = 0;
  std::unique_ptr<std::uint32_t[]> order_;  // staged entries by column
  std::vector<std::uint32_t> starts_;       // per column of the block, into order_
  std::vector<Entry> column_;
};

}  // namespace velquora::cpp_impl

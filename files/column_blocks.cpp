#include "files/column_blocks.h"

#include <algorithm>

namespace velquora::cpp_impl {

namespace {

constexpr std::size_t kGroupShift = 6;  // 64 columns to a group
// A block's buffers take 20 bytes an entry; an eighth of the matrix, but at
// least 16384 entries, keeps the passes over the rows few.
constexpr std::size_t kSmallestBlock = std::size_t{1} << 14;
constexpr std::size_t kPassesAimedAt = 8;
// Bounds the per-column offsets of a block of sparse columns.
constexpr std::size_t kWidestBlock = std::size_t{1} << 16;

}  // namespace

ColumnBlocks::ColumnBlocks(const Model& model, std::size_t max_entries) : model_(model) {
  const std::size_t columns = model.variables.size();
  group_entries_.assign((columns >> kGroupShift) + 1, 0);
  std::size_t total = 0;
  auto count = [&](const std::vector<LinearTerm>& terms) {
    for (const LinearTerm& term : terms) {
      if (term.coefficient == 0.0) continue;
      ++group_entries_[static_cast<std::size_t>(term.index) >> kGroupShift];
      ++total;
    }
  };
  count(model.objective.linear);
  for (const Constraint& row : model.constraints) count(row.expression.linear);
  max_entries_ = max_entries != 0 ? max_entries : std::max(kSmallestBlock, total / kPassesAimedAt);
}

std::size_t ColumnBlocks::next_block_end(std::size_t& group, std::size_t& entries) const {
  const std::size_t columns = model_.variables.size();
  const std::size_t first_group = group;
  entries = group_entries_[group++];
  while ((group << kGroupShift) < columns && entries + group_entries_[group] <= max_entries_ &&
         ((group + 1 - first_group) << kGroupShift) <= kWidestBlock)
    entries += group_entries_[group++];
  return std::min(columns, group << kGroupShift);
}

// Writes every term and moves on past those of the block: most terms are
// outside it, and a branch on that would be mispredicted often.
ColumnBlocks::Staged* ColumnBlocks::stage(Staged* at, std::size_t first, std::size_t last, std::int32_t row,
                                          const std::vector<LinearTerm>& terms) const {
  const auto base = static_cast<std::uint32_t>(first);
  const auto width = static_cast<std::uint32_t>(last - first);
  for (const LinearTerm& term : terms) {
    const std::uint32_t column = static_cast<std::uint32_t>(term.index) - base;
    *at = {column, row, term.coefficient};
    at += static_cast<std::size_t>((column < width) & (term.coefficient != 0.0));
  }
  return at;
}

void ColumnBlocks::gather(std::size_t first, std::size_t last, std::size_t count) {
  // One slot more than the block's entries: each pass writes one beyond.
  if (staged_capacity_ < count + 1) {
    staged_.reset();
    order_.reset();
    staged_.reset(new Staged[count + 1]);
    order_.reset(new std::uint32_t[count + 1]);
    staged_capacity_ = count + 1;
  }
  Staged* end = stage(staged_.get(), first, last, kObjectiveRow, model_.objective.linear);
  for (std::size_t r = 0; r < model_.constraints.size(); ++r)
    end = stage(end, first, last, static_cast<std::int32_t>(r), model_.constraints[r].expression.linear);

  // A counting sort keeps term order within a column, so one row's terms of
  // a column come next to each other, in term order.
  const std::size_t width = last - first;
  starts_.assign(width + 1, 0);
  const Staged* staged = staged_.get();
  const auto staged_count = static_cast<std::size_t>(end - staged);
  for (std::size_t i = 0; i < staged_count; ++i) ++starts_[staged[i].column + 1];
  for (std::size_t c = 0; c < width; ++c) starts_[c + 1] += starts_[c];
  for (std::uint32_t i = 0; i < staged_count; ++i) order_[starts_[staged[i].column]++] = i;
  // Each start has moved to the next column's: shift them back.
  for (std::size_t c = width; c > 0; --c) starts_[c] = starts_[c - 1];
  starts_[0] = 0;
}

void ColumnBlocks::sum_column(std::size_t offset) {
  column_.clear();
  for (std::size_t k = starts_[offset]; k < starts_[offset + 1]; ++k) {
    const Staged& entry = staged_[order_[k]];
    if (!column_.empty() && column_.back().row == entry.row)
      column_.back().coefficient += entry.coefficient;
    else
      column_.push_back({entry.row, entry.coefficient});
  }
  // Zero sums go only once a row's terms are all summed.
  column_.erase(std::remove_if(column_.begin(), column_.end(), [](const Entry& e) { return e.coefficient == 0.0; }),
                column_.end());
}

}  // namespace velquora::cpp_impl

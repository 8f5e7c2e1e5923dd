#include "files/mps/column_blocks.h"

#include <algorithm>
#include <limits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "files/names/legal_names.h"

namespace velquora::cpp_impl {

namespace {

// A block's buffer, at 25 bytes an entry. A pass costs little more than its
// own entries when the rows are in column order, so blocks can stay small;
// up to 254 blocks keep each row's next block in a byte, and blocks of
// columns in whole groups come to more than aimed at.
constexpr std::size_t kEntryBytes = 25;
constexpr std::size_t kSmallestBlock = (std::size_t{1} << 16) / kEntryBytes;
constexpr std::size_t kLargestBlock = (std::size_t{1} << 18) / kEntryBytes;
constexpr std::size_t kBlocksAimedAt = 200;
// Groups are as small as their per-group counts allow in this much memory:
// a block holds at least its largest group, and dense columns in wide
// groups would make every block's buffer larger.
constexpr std::size_t kGroupTablesBytes = std::size_t{1} << 12;
constexpr std::size_t kSmallestGroupShift = 3;

// A row read in full by every pass, and a row with no terms left.
template <typename Block>
constexpr Block kEveryBlock = std::numeric_limits<Block>::max();
template <typename Block>
constexpr Block kNoBlock = kEveryBlock<Block> - 1;

}  // namespace

ColumnBlocks::ColumnBlocks(const record::Model& model, std::size_t max_entries, const LegalNames* names)
    : model_(model), names_(names), group_shift_(kSmallestGroupShift) {
  const std::size_t columns = model.variables.size();
  // Two tables of four bytes a group: entries and block.
  while (group_shift_ < kLargestGroupShift && (columns >> group_shift_) * 8 > kGroupTablesBytes) ++group_shift_;
  group_entries_.assign((columns >> group_shift_) + 1, 0);
  // One walk over the terms counts them and finds where each row starts in
  // column order; the rows' blocks follow once the blocks are planned.
  std::size_t total = 0;
  objective_at_ = count_terms(model.objective.linear, total);
  next_terms_.reset(new std::uint32_t[model.constraints.size()]);
  for (std::size_t r = 0; r < model.constraints.size(); ++r)
    next_terms_[r] = count_terms(model.constraints[r].expression.linear, total);
  plan_blocks(max_entries != 0 ? max_entries : std::clamp(total / kBlocksAimedAt, kSmallestBlock, kLargestBlock));
  objective_next_ = first_block<std::size_t>(model.objective.linear, objective_at_);
  // A row's name is asked for by every pass that stages it; the holder keeps
  // no lengths, so each is measured once here.
  if (names != nullptr) {
    row_names_.reset(new std::string_view[model.constraints.size()]);
    for (std::size_t r = 0; r < model.constraints.size(); ++r) row_names_[r] = names->row(r);
  }
  with_block_type([this](auto block) { set_next_blocks<decltype(block)>(); });
}

// A row is in column order when its terms are, or when they are from some
// term on, round to the start. Equal columns may not straddle that wrap:
// their terms are summed in term order.
std::uint32_t ColumnBlocks::count_terms(const std::vector<record::LinearTerm>& terms, std::size_t& total) {
  const std::size_t n = terms.size();
  const std::size_t columns = model_.variables.size();
  std::size_t start = 0;
  std::size_t descents = 0;
  bool outside = false;
  for (std::size_t i = 0; i < n; ++i) {
    const auto column = static_cast<std::size_t>(terms[i].index);
    if (column >= columns) {
      outside = true;
    } else if (terms[i].coefficient != 0.0) {
      ++group_entries_[column >> group_shift_];
      ++total;
    }
    if (i > 0 && terms[i].index < terms[i - 1].index) {
      ++descents;
      start = i;
    }
  }
  if (n == 0) return kNoTerms;
  if (outside || n >= kNoTerms) return kInNoOrder;
  if (descents == 0 || (descents == 1 && terms[n - 1].index < terms[0].index)) return static_cast<std::uint32_t>(start);
  return kInNoOrder;
}

void ColumnBlocks::plan_blocks(std::size_t max_entries) {
  const std::size_t groups = (model_.variables.size() + (std::size_t{1} << group_shift_) - 1) >> group_shift_;
  group_blocks_.resize(groups);
  std::size_t largest_block = 0;
  std::size_t largest_group = 0;
  std::size_t entries = 0;
  for (std::size_t group = 0; group < groups; ++group) {
    // A block takes groups while they fit, and at least one.
    if (group != 0 && entries + group_entries_[group] > max_entries) {
      block_ends_.push_back(static_cast<std::uint32_t>(group));
      entries = 0;
    }
    entries += group_entries_[group];
    group_blocks_[group] = static_cast<std::uint32_t>(block_ends_.size());
    largest_block = std::max(largest_block, entries);
    largest_group = std::max<std::size_t>(largest_group, group_entries_[group]);
  }
  if (groups != 0) block_ends_.push_back(static_cast<std::uint32_t>(groups));
  // Sized once for the largest block and group: buffers that grew block by
  // block would leave the smaller ones behind as unused heap.
  staged_.reset(new Staged[largest_block + 1]);
  staged_columns_.reset(new std::uint8_t[largest_block + 1]);
  order_.reset(new std::uint32_t[largest_group]);
}

template <typename Block>
void ColumnBlocks::set_next_blocks() {
  std::vector<Block>& next = next_blocks<Block>();
  next.reserve(model_.constraints.size());
  for (std::size_t r = 0; r < model_.constraints.size(); ++r)
    next.push_back(first_block<Block>(model_.constraints[r].expression.linear, next_terms_[r]));
}

template <typename Block>
Block ColumnBlocks::first_block(const std::vector<record::LinearTerm>& terms, std::uint32_t first) const {
  if (first == kNoTerms) return kNoBlock<Block>;
  if (first == kInNoOrder) return kEveryBlock<Block>;
  return static_cast<Block>(block_of(terms[first].index));
}

std::size_t ColumnBlocks::block_of(std::int32_t column) const {
  return group_blocks_[static_cast<std::uint32_t>(column) >> group_shift_];
}

std::string_view ColumnBlocks::name_of(std::int32_t row) const {
  if (names_ == nullptr) return {};
  return row == kObjectiveRow ? names_->objective() : row_names_[static_cast<std::size_t>(row)];
}

void ColumnBlocks::gather(std::size_t block) {
  const std::size_t first_group = block == 0 ? 0 : block_ends_[block - 1];
  const std::size_t groups = block_ends_[block] - first_group;
  fill_.resize(groups + 1);
  std::size_t count = 0;
  for (std::size_t g = 0; g < groups; ++g) {
    fill_[g] = static_cast<std::uint32_t>(count);
    count += group_entries_[first_group + g];
  }
  fill_[groups] = static_cast<std::uint32_t>(count);
  const std::size_t first = first_group << group_shift_;
  const std::size_t last = std::min(model_.variables.size(), std::size_t{block_ends_[block]} << group_shift_);
  const Span span{static_cast<std::uint32_t>(first), static_cast<std::uint32_t>(last - first), block};
  objective_next_ = stage(span, kObjectiveRow, model_.objective.linear, objective_next_, objective_at_);
  with_block_type([&](auto block) { stage_rows<decltype(block)>(span); });
}

template <typename Block>
void ColumnBlocks::stage_rows(Span span) {
  std::vector<Block>& next = next_blocks<Block>();
  for (std::size_t r = 0; r < next.size();) {
    r = collect_due(next, r, static_cast<Block>(span.block));
    stage_due(span, next);
  }
}

template <typename Block>
std::size_t ColumnBlocks::collect_due(const std::vector<Block>& next, std::size_t first, Block block) {
  DueScan scan{first, 0};
  if constexpr (sizeof(Block) == 1) {
    scan = collect_due_bytes(next.data(), next.size(), first, block, kEveryBlock<Block>, due_.data(), due_.size());
  } else {
    const std::size_t rows = next.size();
    for (; scan.next < rows && scan.count < due_.size(); ++scan.next)
      if (next[scan.next] == block || next[scan.next] == kEveryBlock<Block>)
        due_[scan.count++] = static_cast<std::uint32_t>(scan.next);
  }
  due_count_ = scan.count;
  return scan.next;
}

DueScan collect_due_bytes_plain(const std::uint8_t* next, std::size_t rows, std::size_t first, std::uint8_t block,
                                std::uint8_t every, std::uint32_t* due, std::size_t capacity) {
  DueScan scan{first, 0};
  for (; scan.next < rows && scan.count < capacity; ++scan.next)
    if (next[scan.next] == block || next[scan.next] == every) due[scan.count++] = static_cast<std::uint32_t>(scan.next);
  return scan;
}

DueScan collect_due_bytes(const std::uint8_t* next, std::size_t rows, std::size_t first, std::uint8_t block,
                          std::uint8_t every, std::uint32_t* due, std::size_t capacity) {
  std::size_t r = first;
  std::size_t count = 0;
#if defined(__SSE2__)
  // Sixteen rows at a time, most of them not due.
  const __m128i due_block = _mm_set1_epi8(static_cast<char>(block));
  const __m128i every_block = _mm_set1_epi8(static_cast<char>(every));
  for (; r + 16 <= rows && count + 16 <= capacity; r += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(next + r));
    auto mask = static_cast<unsigned>(
        _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, due_block), _mm_cmpeq_epi8(bytes, every_block))));
    for (; mask != 0; mask &= mask - 1) due[count++] = static_cast<std::uint32_t>(r + __builtin_ctz(mask));
  }
#endif
  const DueScan rest = collect_due_bytes_plain(next, rows, r, block, every, due + count, capacity - count);
  return {rest.next, count + rest.count};
}

// The rows due are far apart, and each visit would wait on the row's
// header, then its next terms: these are loaded in that order, some rows
// apart.
template <typename Block>
void ColumnBlocks::stage_due(Span span, std::vector<Block>& next) {
  constexpr std::size_t kAhead = 8;
  const std::size_t count = due_count_;
  const record::Constraint* rows = model_.constraints.data();
  std::uint32_t* const next_terms = next_terms_.get();
  for (std::size_t i = 0; i < count; ++i) {
    if (i + 3 * kAhead < count) {
      const auto* header = reinterpret_cast<const char*>(&rows[due_[i + 3 * kAhead]]);
      __builtin_prefetch(header + offsetof(record::Constraint, expression));
      __builtin_prefetch(header + sizeof(record::Constraint) - 1);
    }
    if (i + 2 * kAhead < count) {
      const std::uint32_t r = due_[i + 2 * kAhead];
      const std::vector<record::LinearTerm>& terms = rows[r].expression.linear;
      // A row read in full has no next term, and starts at its first.
      if (!terms.empty()) __builtin_prefetch(terms.data() + (next[r] == kEveryBlock<Block> ? 0 : next_terms[r]));
    }
    const std::uint32_t r = due_[i];
    next[r] = stage(span, static_cast<std::int32_t>(r), rows[r].expression.linear, next[r], next_terms[r]);
  }
}

template <typename Block>
Block ColumnBlocks::stage(Span span, std::int32_t row, const std::vector<record::LinearTerm>& terms, Block next,
                          std::uint32_t& next_term) {
  if (next == kEveryBlock<Block>) {
    stage_all(span, row, terms);
    return next;
  }
  if (next != span.block) return next;
  const record::LinearTerm* begin = terms.data();
  const record::LinearTerm* end = begin + terms.size();
  const record::LinearTerm* at = begin + next_term;
  const record::LinearTerm* const stop = at;
  Staged entry{0.0, nullptr, 0, row};
  bool named = false;
  do {
    const std::uint32_t column = static_cast<std::uint32_t>(at->index) - span.first;
    if (column >= span.width) {
      // Below the span: round past the row's last term in column order.
      if (static_cast<std::uint32_t>(at->index) < span.first) return kNoBlock<Block>;
      next_term = static_cast<std::uint32_t>(at - begin);
      return static_cast<Block>(block_of(at->index));
    }
    if (at->coefficient != 0.0) {
      if (!named) {
        const std::string_view name = name_of(row);
        entry.name = name.data();
        entry.name_length = static_cast<std::uint32_t>(name.size());
        named = true;
      }
      entry.coefficient = at->coefficient;
      put(fill_[column >> group_shift_]++, entry, column);
    }
    if (++at == end) at = begin;
  } while (at != stop);
  return kNoBlock<Block>;
}

// Writes every term and moves on past those of the span: in a row read in
// full most terms are outside it, and a branch on that would be mispredicted
// often. Terms outside go to the slot past the block, which never moves on.
void ColumnBlocks::stage_all(Span span, std::int32_t row, const std::vector<record::LinearTerm>& terms) {
  if (terms.empty()) return;
  const std::string_view name = name_of(row);
  Staged entry{0.0, name.data(), static_cast<std::uint32_t>(name.size()), row};
  const std::size_t outside = fill_.size() - 1;
  for (const record::LinearTerm& term : terms) {
    const std::uint32_t column = static_cast<std::uint32_t>(term.index) - span.first;
    const bool inside = (column < span.width) & (term.coefficient != 0.0);
    std::uint32_t& slot = fill_[inside ? column >> group_shift_ : outside];
    entry.coefficient = term.coefficient;
    put(slot, entry, column);
    slot += static_cast<std::uint32_t>(inside);
  }
}

// A counting sort keeps row order within a column, and with it the term
// order of one row's terms of a column.
void ColumnBlocks::order_group(std::size_t offset, std::size_t count) {
  const std::uint32_t end = fill_[offset];
  const std::uint32_t begin = end - static_cast<std::uint32_t>(count);
  starts_.fill(0);
  const std::uint8_t* columns = staged_columns_.get();
  for (std::uint32_t i = begin; i < end; ++i) ++starts_[columns[i] + 1u];
  const std::size_t group_size = std::size_t{1} << group_shift_;
  for (std::size_t c = 0; c < group_size; ++c) starts_[c + 1] += starts_[c];
  for (std::uint32_t i = begin; i < end; ++i) order_[starts_[columns[i]]++] = i;
  // Each start has moved to the next column's: shift them back.
  for (std::size_t c = group_size; c > 0; --c) starts_[c] = starts_[c - 1];
  starts_[0] = 0;
}

std::size_t ColumnBlocks::sum_column(std::size_t offset) {
  const std::uint32_t first = starts_[offset];
  const std::uint32_t last = starts_[offset + 1];
  if (last - first > column_capacity_) {
    column_capacity_ = std::max<std::size_t>(last - first, 2 * column_capacity_);
    column_.reset(new Entry[column_capacity_]);
  }
  Entry* const begin = column_.get();
  Entry* end = begin;
  for (std::uint32_t k = first; k < last; ++k) {
    const Staged& entry = staged_[order_[k]];
    if (end != begin && end[-1].row == entry.row)
      end[-1].coefficient += entry.coefficient;
    else
      *end++ = {entry.row, entry.coefficient, std::string_view(entry.name, entry.name_length)};
  }
  // Zero sums go only once a row's terms are all summed.
  return static_cast<std::size_t>(std::remove_if(begin, end, [](const Entry& e) { return e.coefficient == 0.0; }) -
                                  begin);
}

}  // namespace velquora::cpp_impl

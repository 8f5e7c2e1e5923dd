// A failed allocation while names enter the process names holder loses none
// of them: each allocation of a run of additions is made to fail in turn, in
// a child process of its own, and the holder must then still give every
// earlier name its id and tell the writers when two ids hold one text.

#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string>
#include <string_view>
#include <vector>

#include "core/name_table.h"
#include "core/names_holder_bulk_entry.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "tests/support/child_process.h"
#include "tests/support/scratch_folder.h"
#include "velquora/names_holder.h"

namespace {

// The allocations through operator new that this program lets pass before
// one fails; negative while none is to fail.
std::atomic<long> allocations_before_failure{-1};

}  // namespace

// This program's operator new is the system's but for the one failure a test
// arms; every form that pairs with it goes to the same heap. Kept out of
// line: inlined, the compiler would take the free of what operator new
// returned for a mismatch.
[[gnu::noinline]] void* operator new(std::size_t size) {
  if (allocations_before_failure.load(std::memory_order_relaxed) >= 0 && allocations_before_failure.fetch_sub(1) == 0)
    throw std::bad_alloc();
  if (void* memory = std::malloc(size != 0 ? size : 1)) return memory;
  throw std::bad_alloc();
}
[[gnu::noinline]] void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
  try {
    return operator new(size);
  } catch (const std::bad_alloc&) {
    return nullptr;
  }
}
[[gnu::noinline]] void* operator new[](std::size_t size) { return operator new(size); }
[[gnu::noinline]] void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept {
  return operator new(size, tag);
}
[[gnu::noinline]] void operator delete(void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
[[gnu::noinline]] void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }

namespace velquora::cpp_impl {
namespace {

// How a child's run ended.
enum RunEnd { kNothingLost, kDuplicateRowsWritten, kEarlierIdChanged, kIdNotFound, kRunCompleted };
const char* const kRunEnds[] = {"nothing lost", "two rows of one name written", "an earlier name got another id",
                                "a stored name is not found under its id", "the run completed"};

// The names a run enters: a batch, as the file readers enter theirs, that
// makes the holder's table grow, then single additions that make it grow
// again; texts short enough for the table's slots and longer ones, filling
// more than a block.
struct NameRun {
  static constexpr int kBatch = 8000;
  static constexpr int kSingles = 8000;
  std::vector<std::string> texts;
  std::vector<ProcessName> batch;

  NameRun() {
    for (int i = 0; i < kBatch + kSingles; ++i)
      texts.push_back(i % 2 == 0 ? "n" + std::to_string(i)
                                 : "a_name_of_a_run_that_meets_no_memory_" + std::to_string(i));
    for (int i = 0; i < kBatch; ++i) batch.push_back({texts[i], NameTable::hash(texts[i])});
  }

  // True when an allocation failed.
  bool enter(VelquoraNamesHolder& holder) {
    try {
      intern_process_names(batch.data(), batch.size());
      for (int i = kBatch; i < kBatch + kSingles; ++i) holder.get_or_add_name(std::string_view(texts[i]));
    } catch (const std::bad_alloc&) {
      return true;
    }
    return false;
  }
};

// Rows of one text under the ids given, with a column in both.
record::Model two_rows(std::int32_t first, std::int32_t second) {
  record::Model model;
  model.variables.push_back(record::Variable{0, 0.0, 1.0, get_names_holder()->get_or_add_name(std::string_view("x"))});
  for (const std::int32_t id : {first, second}) {
    record::Constraint& row = model.constraints.emplace_back();
    row.upper = 1.0;
    row.expression.name_id = id;
    row.expression.linear.push_back({0, 1.0});
  }
  return model;
}

TEST(FailedAllocation, LosesNoNameOfTheHolder) {
  VelquoraNamesHolder& holder = *get_names_holder();
  const std::vector<std::string> earlier = {"dupname", "e1", "an_earlier_name_longer_than_a_slot"};
  std::vector<int> earlier_ids;
  for (const std::string& text : earlier) earlier_ids.push_back(holder.get_or_add_name(std::string_view(text)));
  NameRun run;
  const std::string written = test::process_scratch().file("duplicates.mps");
  const VelquoraLogOptions quiet{};

  for (long allocation = 0;; ++allocation) {
    const velquora_test::ChildEnd end = velquora_test::run_in_child([&] {
      const std::size_t before = holder.index.size();
      allocations_before_failure = allocation;
      const bool failed = run.enter(holder);
      allocations_before_failure = -1;

      // The row named again after the failure has the text of the first:
      // the file must not hold two rows of one name.
      const record::Model model = two_rows(earlier_ids[0], holder.get_or_add_name(std::string_view(earlier[0])));
      const auto back = write_mps_file(model, written.c_str(), quiet) ? read_mps_file(written.c_str(), quiet) : nullptr;
      if (!back || back->constraints.size() != 2) return kDuplicateRowsWritten;
      for (std::size_t k = 0; k < earlier.size(); ++k)
        if (holder.get_or_add_name(std::string_view(earlier[k])) != earlier_ids[k]) return kEarlierIdChanged;
      for (std::size_t id = before; id < holder.index.size(); ++id) {
        const char* text = holder.get_name(static_cast<int>(id));
        if (holder.find_name(std::strlen(text), text) != static_cast<int>(id)) return kIdNotFound;
      }
      return failed ? kNothingLost : kRunCompleted;
    });
    ASSERT_TRUE(end.exited) << "allocation " << allocation << ": " << end.describe();
    ASSERT_LT(allocation, 1000) << "the run never completes";
    ASSERT_LE(end.code, kRunCompleted) << "allocation " << allocation;
    if (end.code == kRunCompleted) break;
    EXPECT_EQ(end.code, kNothingLost) << "allocation " << allocation << " failed: " << kRunEnds[end.code];
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

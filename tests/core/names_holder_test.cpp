#include "velquora/names_holder.h"

#include <gtest/gtest.h>
#include <linux/perf_event.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "core/default_names.h"
#include "core/name_table.h"
#include "core/names_holder_bulk_entry.h"

namespace {

constexpr std::size_t kBlock = VelquoraNamesHolder::kBlockSize;

int add(VelquoraNamesHolder& holder, const std::string& text) { return holder.add_name(text.size(), text.data()); }
int find(const VelquoraNamesHolder& holder, const std::string& text) {
  return holder.find_name(text.size(), text.data());
}

// The page faults this thread takes in user code while `work` runs, or -1
// where the kernel does not count them for the process.
long long page_faults_during(const std::function<void()>& work) {
  perf_event_attr attr{};
  attr.type = PERF_TYPE_SOFTWARE;
  attr.size = sizeof attr;
  attr.config = PERF_COUNT_SW_PAGE_FAULTS;
  attr.exclude_kernel = 1;
  attr.exclude_hv = 1;
  const int fd = static_cast<int>(syscall(SYS_perf_event_open, &attr, 0, -1, -1, 0));
  if (fd < 0) return -1;
  work();
  long long count = -1;
  if (read(fd, &count, sizeof count) != sizeof count) count = -1;
  close(fd);
  return count;
}

TEST(NamesHolder, IdsCountFromZeroAndAddNameAlwaysStores) {
  VelquoraNamesHolder holder;
  ASSERT_EQ(holder.blocks.size(), 1u);
  EXPECT_EQ(holder.blocks[0]->data.size(), kBlock);

  EXPECT_EQ(add(holder, "a"), 0);
  EXPECT_EQ(add(holder, "b"), 1);
  EXPECT_EQ(add(holder, "a"), 2);   // stored again under a new id
  EXPECT_EQ(find(holder, "a"), 0);  // the first id stays the map's
  EXPECT_STREQ(holder.get_name(0), "a");
  EXPECT_STREQ(holder.get_name(2), "a");
  EXPECT_EQ(find(holder, "c"), -1);

  // Known text: the existing id, nothing stored.
  EXPECT_EQ(holder.get_or_add_name(std::string_view("b")), 1);
  EXPECT_EQ(holder.index.size(), 3u);
  EXPECT_EQ(holder.get_or_add_name(std::string_view("c")), 3);

  // Names sit back to back, each with its NUL.
  EXPECT_EQ(holder.blocks[0]->used, 8u);
  EXPECT_EQ(holder.index[3].offset, 6u);
}

// Every process makes a block as the library loads, and a large file's names
// fill many: a fault per page would cost more than the names they hold.
TEST(NamesHolder, ABlockIsZeroedWithoutAFaultPerPage) {
  std::shared_ptr<VelquoraNamesHolder::mem_block> block;
  const long long faults = page_faults_during([&] { block = std::make_shared<VelquoraNamesHolder::mem_block>(); });
  if (faults < 0) GTEST_SKIP() << "the kernel does not count this process's page faults";
  ASSERT_EQ(block->data.size(), kBlock);
  EXPECT_EQ(static_cast<std::size_t>(std::count(block->data.begin(), block->data.end(), '\0')), kBlock);
  EXPECT_EQ(block->used, 0u);
  // Under the sanitizers its shadow memory faults as well.
  EXPECT_LT(faults, static_cast<long long>(kBlock / 4096 / 2));
}

TEST(NamesHolder, GetOrAddGivesTheStoredTextWithTheId) {
  VelquoraNamesHolder holder;
  add(holder, "a");
  const char* stored = nullptr;
  // Known text: its first id and that id's stored copy, nothing added.
  EXPECT_EQ(holder.get_or_add_name(1, "a", stored), 0);
  EXPECT_EQ(stored, holder.get_name(0));
  // New text: a new id, whose stored copy is NUL-terminated.
  const std::string text("b\0c", 3);
  EXPECT_EQ(holder.get_or_add_name(text.size(), text.data(), stored), 1);
  EXPECT_EQ(stored, holder.get_name(1));
  EXPECT_EQ(std::string(stored, 4), std::string("b\0c\0", 4));
  EXPECT_EQ(holder.index.size(), 2u);
}

TEST(NamesHolder, EmptyNameAndEmbeddedNulAreDistinctKeys) {
  VelquoraNamesHolder holder;
  const int empty = holder.get_or_add_name(0, nullptr);
  EXPECT_STREQ(holder.get_name(empty), "");
  EXPECT_EQ(holder.find_name(0, ""), empty);
  EXPECT_EQ(holder.blocks[0]->used, 1u);

  const std::string with_nul("a\0b", 3);
  const int id = add(holder, with_nul);
  EXPECT_EQ(find(holder, with_nul), id);
  EXPECT_EQ(find(holder, "a"), -1);  // keyed with the full length
  EXPECT_STREQ(holder.get_name(id), "a");
}

TEST(NamesHolder, GetNameOutOfRangeIsNull) {
  VelquoraNamesHolder holder;
  add(holder, "x");
  EXPECT_EQ(holder.get_name(-1), nullptr);
  EXPECT_EQ(holder.get_name(1), nullptr);
  EXPECT_EQ(holder.get_name(-2000000000), nullptr);
}

TEST(NamesHolder, NameNeedingOneByteMoreThanTheBlockHasStartsANewBlock) {
  struct Case {
    std::size_t extra;  // name length minus the free space of the block
    std::size_t blocks;
  };
  for (const Case c : {Case{0, 2}, Case{static_cast<std::size_t>(-1), 1}}) {
    VelquoraNamesHolder holder;
    add(holder, std::string(1000, 'a'));
    const std::size_t free = kBlock - holder.blocks[0]->used;
    const int id = add(holder, std::string(free + c.extra, 'b'));
    ASSERT_EQ(holder.blocks.size(), c.blocks) << "extra " << c.extra;
    EXPECT_EQ(holder.index[id].block, c.blocks - 1);
    EXPECT_EQ(std::string(holder.get_name(id)), std::string(free + c.extra, 'b'));
    EXPECT_STREQ(holder.get_name(0), std::string(1000, 'a').c_str());
  }
}

TEST(NamesHolder, OversizedNameGetsABlockOfItsOwn) {
  VelquoraNamesHolder holder;
  add(holder, "first");
  const char* first = holder.get_name(0);
  const std::string huge(kBlock + 10, 'h');
  const int id = add(holder, huge);
  ASSERT_EQ(holder.blocks.size(), 2u);
  EXPECT_EQ(holder.blocks[1]->data.size(), huge.size() + 1);
  EXPECT_EQ(holder.get_name(id), huge);
  EXPECT_EQ(holder.get_name(0), first);  // stored texts never move

  const int next = add(holder, "next");
  ASSERT_EQ(holder.blocks.size(), 3u);
  EXPECT_EQ(holder.blocks[2]->data.size(), kBlock);
  EXPECT_EQ(holder.index[next].offset, 0u);

  // An empty block is enlarged in place rather than replaced.
  VelquoraNamesHolder fresh;
  add(fresh, huge);
  EXPECT_EQ(fresh.blocks.size(), 1u);
  EXPECT_EQ(fresh.get_name(0), huge);
}

TEST(NamesHolder, DefaultNamesAreFilledLazilyAndShared) {
  VelquoraNamesHolder holder;
  const int c5 = holder.get_default_name_id(holder.default_constraint_name_ids, "C#", 5);
  ASSERT_EQ(holder.default_constraint_name_ids.size(), 6u);
  EXPECT_EQ(holder.index.size(), 6u);
  EXPECT_STREQ(holder.get_name(c5), "C#5");
  EXPECT_STREQ(holder.get_name(holder.default_constraint_name_ids[0]), "C#0");

  const int c3 = holder.get_default_name_id(holder.default_constraint_name_ids, "C#", 3);
  EXPECT_EQ(c3, find(holder, "C#3"));
  EXPECT_EQ(holder.index.size(), 6u);

  // A text already known is reused, not stored again.
  const int known = add(holder, "x#1");
  EXPECT_EQ(holder.get_default_name_id(holder.default_variable_name_ids, "x#", 1), known);

  // The builder's helpers go through the process-wide holder.
  VelquoraNamesHolder* shared = velquora::get_names_holder();
  ASSERT_NE(shared, nullptr);
  EXPECT_EQ(shared, velquora::get_names_holder());
  EXPECT_STREQ(shared->get_name(velquora::cpp_impl::default_variable_name_id(12)), "x#12");
  EXPECT_STREQ(shared->get_name(velquora::cpp_impl::default_constraint_name_id(0)), "C#0");
  EXPECT_EQ(velquora::cpp_impl::numbered_default_name("GC", 4), "GC#4");
}

TEST(NamesHolder, ConcurrentAddsAndLookUpsAgreeOnOneIdPerText) {
  VelquoraNamesHolder holder;
  constexpr int kThreads = 8;
  constexpr int kNames = 20000;
  std::vector<std::vector<int>> ids(kThreads, std::vector<int>(kNames));
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t) {
    threads.emplace_back([&, t] {
      std::vector<int> order(kNames);
      for (int i = 0; i < kNames; ++i) order[i] = i;
      std::shuffle(order.begin(), order.end(), std::mt19937(t));
      for (int i : order) {
        const std::string text = "n" + std::to_string(i);
        ids[t][i] = holder.get_or_add_name(text.size(), text.data());
        ASSERT_EQ(std::string(holder.get_name(ids[t][i])), text);
        if (i % 100 == 0) holder.get_default_name_id(holder.default_variable_name_ids, "x#", i / 10);
      }
    });
  }
  for (std::thread& thread : threads) thread.join();

  for (int t = 1; t < kThreads; ++t) EXPECT_EQ(ids[t], ids[0]);
  EXPECT_EQ(holder.index.size(), static_cast<std::size_t>(kNames) + holder.default_variable_name_ids.size());
  for (std::size_t n = 0; n < holder.default_variable_name_ids.size(); ++n)
    EXPECT_EQ(holder.get_name(holder.default_variable_name_ids[n]), "x#" + std::to_string(n));
}

}  // namespace

// The process holder keeps its look-ups in its own table, not in
// `ids_by_name`: the inline operations that programs compile, the exported
// ones and the readers' batches must still agree on one id per text.
TEST(NamesHolder, ProcessHolderAgreesWithoutItsMap) {
  using velquora::cpp_impl::NameTable;
  using velquora::cpp_impl::ProcessName;
  VelquoraNamesHolder& holder = *velquora::get_names_holder();
  const std::string tag = "process_holder_" + std::to_string(holder.index.size()) + "_";
  const std::string a = tag + "a", b = tag + "b", c = tag + "c", d = "pq";  // long and short texts

  const int first = add(holder, a);
  EXPECT_EQ(add(holder, a), first + 1);  // stored again under a new id
  EXPECT_EQ(find(holder, a), first);     // the first id stays
  EXPECT_EQ(holder.get_or_add_name(std::string_view(a)), first);
  const int b_id = holder.get_or_add_name(std::string_view(b));
  EXPECT_EQ(find(holder, b), b_id);

  std::vector<ProcessName> batch = {
      {b, NameTable::hash(b)}, {c, NameTable::hash(c)}, {d, NameTable::hash(d)}, {c, NameTable::hash(c)}};
  velquora::cpp_impl::intern_process_names(batch.data(), batch.size());
  EXPECT_EQ(batch[0].id, b_id);
  EXPECT_EQ(batch[1].id, batch[3].id);  // a text met twice in one batch
  EXPECT_EQ(holder.get_or_add_name(std::string_view(c)), batch[1].id);
  EXPECT_EQ(find(holder, d), batch[2].id);
  for (const ProcessName& name : batch) {
    EXPECT_EQ(std::string(holder.get_name(name.id)), name.name);
    EXPECT_EQ(std::string_view(name.stored, name.name.size()), name.name);
  }
  EXPECT_TRUE(holder.ids_by_name.empty());
}

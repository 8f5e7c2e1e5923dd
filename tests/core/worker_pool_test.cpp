// The library's pool of threads: work reaches pool threads, ending it waits
// for them, and a forked child and many posters at once are served.
#include "core/worker_pool.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

namespace velquora::cpp_impl {
namespace {

unsigned processors() { return std::max(std::thread::hardware_concurrency(), 1U); }

// Posts work for `threads` threads that holds each of them until released,
// and counts how many took it: the pool serves them all at once.
unsigned threads_served_at_once(unsigned threads) {
  std::atomic<unsigned> arrived{0};
  std::atomic<bool> released{false};
  {
    PooledWork work(
        [&] {
          ++arrived;
          while (!released) std::this_thread::yield();
        },
        threads);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (arrived < threads && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
    released = true;
  }
  return arrived;
}

TEST(WorkerPool, ServesEveryThreadAskedForAtOnce) {
  const unsigned wanted = std::min(3U, processors());
  EXPECT_EQ(threads_served_at_once(wanted), wanted);
  // The same threads serve again.
  EXPECT_EQ(threads_served_at_once(wanted), wanted);
}

TEST(WorkerPool, EndingTheWorkWaitsForItsThreadsAndWithdrawsTheRest) {
  std::atomic<int> running{0};
  std::atomic<int> runs{0};
  std::atomic<bool> stop{false};
  {
    PooledWork work(
        [&] {
          ++running;
          ++runs;
          while (!stop) std::this_thread::yield();
          std::this_thread::sleep_for(std::chrono::milliseconds(20));
          --running;
        },
        processors() + 4);
    stop = true;
  }
  EXPECT_EQ(running, 0);
  const int after_end = runs;
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(runs, after_end);  // no thread took the work once it had ended
  EXPECT_LE(after_end, static_cast<int>(processors()));
}

TEST(WorkerPool, ManyPostersAtOnceAllFinish) {
  // More threads asked for than the pool keeps; each work's counter dies
  // with it, so a thread running it late would touch a dead variable.
  std::vector<std::thread> posters;
  std::atomic<int> overruns{0};
  for (int i = 0; i < 8; ++i)
    posters.emplace_back([&] {
      for (int round = 0; round < 50; ++round) {
        std::atomic<int> runs{0};
        { PooledWork work([&] { ++runs; }, 4); }
        if (runs > 4) ++overruns;
      }
    });
  for (std::thread& poster : posters) poster.join();
  EXPECT_EQ(overruns, 0);
}

TEST(WorkerPool, AForkedChildGetsThreadsOfItsOwn) {
  ASSERT_GE(threads_served_at_once(1), 1U);  // the parent's pool has a thread
  const pid_t child = fork();
  ASSERT_NE(child, -1);
  if (child == 0) _exit(threads_served_at_once(1) == 1 ? 0 : 1);
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  ASSERT_TRUE(WIFEXITED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

}  // namespace
}  // namespace velquora::cpp_impl

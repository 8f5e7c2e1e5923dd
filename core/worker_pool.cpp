#include "core/worker_pool.h"

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <list>
#include <mutex>
#include <thread>
#include <vector>

namespace velquora::cpp_impl {

struct PooledWork::Posting {
  std::function<void()> task;
  unsigned wanted = 0;   // threads still to take it
  unsigned running = 0;  // threads running it
};

namespace {

class WorkerPool {
 public:
  WorkerPool() : owner_(getpid()), limit_(std::max(std::thread::hardware_concurrency(), 1U)) {}

  // Stops the threads once they are idle. Runs when the program ends or the
  // library is unloaded: no thread may be left in code about to go away.
  ~WorkerPool() {
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      stopping_ = true;
    }
    posted_.notify_all();
    for (std::thread& thread : threads_) thread.join();
  }

  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  bool owned_by_this_process() const { return owner_ == getpid(); }

  void post(PooledWork::Posting& posting) {
    const unsigned wanted = posting.wanted;
    {
      const std::lock_guard<std::mutex> lock(mutex_);
      postings_.push_back(&posting);
      for (unsigned idle = idle_; idle < wanted_total() && threads_.size() < limit_; ++idle) {
        try {
          threads_.emplace_back([this] { serve(); });
        } catch (const std::exception&) {
          break;  // fewer threads only make the work slower
        }
      }
    }
    for (unsigned i = 0; i < wanted; ++i) posted_.notify_one();
  }

  void withdraw(PooledWork::Posting& posting) {
    std::unique_lock<std::mutex> lock(mutex_);
    posting.wanted = 0;
    finished_.wait(lock, [&] { return posting.running == 0; });
    postings_.remove(&posting);
  }

 private:
  unsigned wanted_total() const {
    unsigned total = 0;
    for (const PooledWork::Posting* posting : postings_) total += posting->wanted;
    return total;
  }

  PooledWork::Posting* next_posting() const {
    for (PooledWork::Posting* posting : postings_)
      if (posting->wanted != 0) return posting;
    return nullptr;
  }

  void serve() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      ++idle_;
      posted_.wait(lock, [&] { return stopping_ || next_posting() != nullptr; });
      --idle_;
      if (stopping_) return;
      PooledWork::Posting& posting = *next_posting();
      --posting.wanted;
      ++posting.running;
      lock.unlock();
      posting.task();
      lock.lock();
      if (--posting.running == 0) finished_.notify_all();
    }
  }

  const pid_t owner_;
  const unsigned limit_;
  std::mutex mutex_;
  std::condition_variable posted_;
  std::condition_variable finished_;
  std::list<PooledWork::Posting*> postings_;
  std::vector<std::thread> threads_;
  unsigned idle_ = 0;
  bool stopping_ = false;
};

// The pool of this process. A child forked from it has none of its threads
// and may have copied its lock held: it gets a pool of its own and leaves the
// copy alone.
class ProcessPool {
 public:
  ~ProcessPool() {
    WorkerPool* pool = pool_.exchange(nullptr);
    if (pool != nullptr && pool->owned_by_this_process()) delete pool;
  }

  WorkerPool& get() {
    WorkerPool* pool = pool_.load();
    if (pool != nullptr && pool->owned_by_this_process()) return *pool;
    auto* fresh = new WorkerPool();
    if (pool_.compare_exchange_strong(pool, fresh)) return *fresh;
    delete fresh;  // another thread made this process's pool first
    return *pool;
  }

 private:
  std::atomic<WorkerPool*> pool_{nullptr};
};

ProcessPool process_pool;

}  // namespace

PooledWork::PooledWork(std::function<void()> task, unsigned threads)
    : posting_(std::make_unique<Posting>(Posting{std::move(task), threads})) {
  if (threads == 0) return;
  process_pool.get().post(*posting_);
  posted_ = true;
}

PooledWork::~PooledWork() {
  if (posted_) process_pool.get().withdraw(*posting_);
}

}  // namespace velquora::cpp_impl

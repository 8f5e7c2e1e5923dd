#pragma once

// Worker threads that read and split the chunks of a COLUMNS or BOUNDS
// section ahead of the reader's main thread, which takes them in file order.
// A small ring of chunks bounds the memory: a worker waits while it is full.
//
// The main thread is the slower side and the one that counts, so it makes
// few system calls: the workers come from the library's pool; the main thread
// fills the next chunk itself while no worker has taken it (as when the
// workers are still waking up, or none could be had); it hands slots back
// without waking anyone (workers waiting for a slot look again after a short
// sleep); only it, rarely waiting, is woken.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <mutex>

#include "core/name_table.h"
#include "core/worker_pool.h"
#include "files/mps/mps_section_chunk.h"

namespace velquora::cpp_impl {

class MpsSectionChunkRing {
 public:
  // Asks for up to `workers` threads; `names` must not change while the
  // ring lives.
  MpsSectionChunkRing(const MpsChunkLayout& layout, const NameTable& names, unsigned workers);
  // Stops the workers; what they read past the chunk last taken is dropped.
  ~MpsSectionChunkRing();
  MpsSectionChunkRing(const MpsSectionChunkRing&) = delete;
  MpsSectionChunkRing& operator=(const MpsSectionChunkRing&) = delete;

  // The next chunk in file order, once it is filled; valid until the next
  // call. Rethrows what filling it threw.
  const MpsSectionChunk& next();

 private:
  struct Slot {
    MpsSectionChunk chunk;
    std::exception_ptr error;
    std::atomic<std::uint64_t> filled{0};  // 1 + the index of the chunk it holds once filled
  };

  void fill(Slot& slot, std::uint64_t index);
  void work();
  // Waits until chunk `index` may go into its slot; false when stopping.
  bool wait_for_slot(std::uint64_t index) const;
  void wait_until_filled(const Slot& slot, std::uint64_t index);

  const MpsChunkLayout layout_;
  const NameTable& names_;
  const std::size_t slot_count_;
  std::unique_ptr<Slot[]> slots_;
  std::atomic<std::uint64_t> claimed_{0};   // chunks handed out to be filled
  std::atomic<std::uint64_t> released_{0};  // chunks the main thread is done with
  std::atomic<bool> stopping_{false};
  bool holding_ = false;  // the main thread holds chunk released_
  // The main thread sleeps on `filled_` only after `main_waits_` is set.
  std::atomic<bool> main_waits_{false};
  std::mutex mutex_;
  std::condition_variable filled_;
  std::unique_ptr<PooledWork> workers_;  // last: stopped before the rest goes
};

}  // namespace velquora::cpp_impl

#pragma once

// Worker threads that read and split the chunks of a COLUMNS or BOUNDS
// section ahead of the reader's main thread, which takes them in file order.
// A small ring of chunks bounds the memory: a worker waits while it is full.

#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "files/mps_section_chunk.h"
#include "files/name_table.h"

namespace velquora::cpp_impl {

class MpsSectionChunkRing {
 public:
  // Starts up to `workers` threads; `names` must not change while they run.
  MpsSectionChunkRing(const MpsChunkLayout& layout, const NameTable& names, unsigned workers);
  // Stops the workers; what they read past the chunk last taken is dropped.
  ~MpsSectionChunkRing();
  MpsSectionChunkRing(const MpsSectionChunkRing&) = delete;
  MpsSectionChunkRing& operator=(const MpsSectionChunkRing&) = delete;

  // False when no thread could be started: the caller reads alone.
  bool started() const { return !threads_.empty(); }

  // The next chunk in file order, once it is filled; valid until the next
  // call. Rethrows what filling it threw.
  const MpsSectionChunk& next();

 private:
  struct Slot {
    MpsSectionChunk chunk;
    std::uint64_t index = 0;
    bool ready = false;
    std::exception_ptr error;
  };

  void work();
  void stop();

  const MpsChunkLayout layout_;
  const NameTable& names_;
  std::mutex mutex_;
  std::condition_variable filled_;  // a slot became ready
  std::condition_variable freed_;   // the main thread released a slot
  std::vector<Slot> slots_;
  std::uint64_t claimed_ = 0;   // chunks handed to workers
  std::uint64_t released_ = 0;  // chunks the main thread is done with
  bool holding_ = false;        // the main thread holds chunk released_
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace velquora::cpp_impl

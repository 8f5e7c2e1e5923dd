#include "files/mps_section_chunk_ring.h"

#include <system_error>

namespace velquora::cpp_impl {

// One chunk per worker, one that the main thread holds and one ready for it:
// the main thread is the slower side, so more would only cost memory.
MpsSectionChunkRing::MpsSectionChunkRing(const MpsChunkLayout& layout, const NameTable& names, unsigned workers)
    : layout_(layout), names_(names), slots_(static_cast<std::size_t>(workers) + 2) {
  threads_.reserve(workers);
  try {
    for (unsigned i = 0; i < workers; ++i) threads_.emplace_back([this] { work(); });
  } catch (const std::system_error&) {
    // Fewer workers only make the read slower.
  }
}

MpsSectionChunkRing::~MpsSectionChunkRing() { stop(); }

void MpsSectionChunkRing::stop() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  freed_.notify_all();
  for (std::thread& thread : threads_) thread.join();
  threads_.clear();
}

void MpsSectionChunkRing::work() {
  std::unique_lock<std::mutex> lock(mutex_);
  for (;;) {
    freed_.wait(lock, [&] { return stopping_ || claimed_ < released_ + slots_.size(); });
    if (stopping_) return;
    const std::uint64_t index = claimed_++;
    Slot& slot = slots_[index % slots_.size()];
    lock.unlock();
    std::exception_ptr error;
    try {
      fill_mps_section_chunk(layout_, index, names_, slot.chunk);
    } catch (...) {
      error = std::current_exception();
    }
    lock.lock();
    slot.index = index;
    slot.error = error;
    slot.ready = true;
    filled_.notify_all();
  }
}

const MpsSectionChunk& MpsSectionChunkRing::next() {
  std::unique_lock<std::mutex> lock(mutex_);
  if (holding_) {
    slots_[released_ % slots_.size()].ready = false;
    ++released_;
    holding_ = false;
    // Workers are woken a few slots at a time: each wake-up is a system call.
    if (2 * (released_ + slots_.size() - claimed_) >= slots_.size()) freed_.notify_all();
  }
  Slot& slot = slots_[released_ % slots_.size()];
  filled_.wait(lock, [&] { return slot.ready && slot.index == released_; });
  holding_ = true;
  if (slot.error) std::rethrow_exception(slot.error);
  return slot.chunk;
}

}  // namespace velquora::cpp_impl

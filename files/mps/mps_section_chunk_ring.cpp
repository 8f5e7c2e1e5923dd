#include "files/mps/mps_section_chunk_ring.h"

#include <algorithm>
#include <chrono>
#include <thread>

#ifdef __linux__
#include <sys/prctl.h>
#endif

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace velquora::cpp_impl {

namespace {

void pause() {
#if defined(__x86_64__) || defined(__i386__)
  _mm_pause();
#endif
}

// Spins before sleeping: a chunk usually comes within some tens of
// microseconds. Naps grow while the main thread is held up (by a slow log
// callback, say), so that waiting workers do not keep the processors busy.
constexpr int kSpins = 2000;
constexpr auto kFirstNap = std::chrono::microseconds(20);
constexpr auto kLongestNap = std::chrono::microseconds(1000);

}  // namespace

// Two chunks per worker, one that the main thread holds and one ready for it:
// workers that may run a chunk ahead absorb the uneven pace of both sides
// (a worker's chunk takes about three times as long as the main thread's).
MpsSectionChunkRing::MpsSectionChunkRing(const MpsChunkLayout& layout, const NameTable& names, unsigned workers)
    : layout_(layout),
      names_(names),
      slot_count_(2 * static_cast<std::size_t>(workers) + 2),
      slots_(std::make_unique<Slot[]>(slot_count_)),
      workers_(std::make_unique<PooledWork>([this] { work(); }, workers)) {}

MpsSectionChunkRing::~MpsSectionChunkRing() {
  stopping_.store(true);
  workers_.reset();
}

bool MpsSectionChunkRing::wait_for_slot(std::uint64_t index) const {
  auto nap = kFirstNap;
  for (int spin = 0;; ++spin) {
    if (stopping_.load(std::memory_order_acquire)) return false;
    if (index < released_.load(std::memory_order_acquire) + slot_count_) return true;
    if (spin < kSpins) {
      pause();
    } else {
      std::this_thread::sleep_for(nap);
      nap = std::min(2 * nap, kLongestNap);
    }
  }
}

void MpsSectionChunkRing::fill(Slot& slot, std::uint64_t index) {
  slot.error = nullptr;
  try {
    fill_mps_section_chunk(layout_, index, names_, slot.chunk);
  } catch (...) {
    slot.error = std::current_exception();
  }
  slot.filled.store(index + 1);
}

void MpsSectionChunkRing::work() {
#ifdef __linux__
  // Naps end on time, not up to 50 microseconds late: a slot freed is soon
  // needed.
  prctl(PR_SET_TIMERSLACK, 1UL);
#endif
  for (;;) {
    const std::uint64_t index = claimed_.fetch_add(1);
    if (!wait_for_slot(index)) return;
    fill(slots_[index % slot_count_], index);
    if (main_waits_.load()) {
      const std::lock_guard<std::mutex> lock(mutex_);
      filled_.notify_one();
    }
  }
}

void MpsSectionChunkRing::wait_until_filled(const Slot& slot, std::uint64_t index) {
  for (int spin = 0; spin < kSpins; ++spin) {
    if (slot.filled.load(std::memory_order_acquire) == index + 1) return;
    pause();
  }
  std::unique_lock<std::mutex> lock(mutex_);
  main_waits_.store(true);
  filled_.wait(lock, [&] { return slot.filled.load() == index + 1; });
  main_waits_.store(false);
}

const MpsSectionChunk& MpsSectionChunkRing::next() {
  std::uint64_t index = released_.load(std::memory_order_relaxed);
  if (holding_) {
    released_.store(++index, std::memory_order_release);
    holding_ = false;
  }
  Slot& slot = slots_[index % slot_count_];
  std::uint64_t unclaimed = index;
  if (claimed_.compare_exchange_strong(unclaimed, index + 1))
    fill(slot, index);
  else
    wait_until_filled(slot, index);
  holding_ = true;
  if (slot.error) std::rethrow_exception(slot.error);
  return slot.chunk;
}

}  // namespace velquora::cpp_impl

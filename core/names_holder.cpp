#include "velquora/names_holder.h"

#include <pthread.h>

#include <algorithm>
#include <atomic>
#include <charconv>
#include <cstring>
#include <limits>
#include <new>
#include <stdexcept>
#include <string>

#include "core/huge_pages.h"
#include "core/name_table.h"
#include "core/names_holder_bulk_entry.h"

namespace {

using velquora::cpp_impl::NameTable;
using velquora::cpp_impl::push_back_on_huge_pages;
using velquora::cpp_impl::reserve_more_on_huge_pages;

constexpr std::size_t kInitialNameCapacity = 524288;

// The process holder finds names through this flat table alone, which
// usually costs one cache miss where a node map costs several and holds no
// node per name to free; its `ids_by_name` stays empty, and the inline
// `get_or_add_name` that programs compile finds nothing there and falls to
// `add_name_locked`, which looks here. Other holders keep their map. Guarded
// by the holder's lock like the holder's own members; never freed, as the
// holder is not.
NameTable& process_ids() {
  static NameTable* const table = new NameTable();
  return *table;
}

std::atomic<bool> inner_nul_stored{false};

bool is_process_holder(const VelquoraNamesHolder& holder) { return &holder == velquora::get_names_holder(); }

std::int32_t find_id(const VelquoraNamesHolder& holder, std::string_view name) {
  if (is_process_holder(holder)) {
    const std::int32_t id = process_ids().find(name);
    return id == NameTable::kAbsent ? -1 : id;
  }
  const auto found = holder.ids_by_name.find(name);
  return found == holder.ids_by_name.end() ? -1 : found->second;
}

// The stored text of an id known to the holder; the caller holds the lock.
const char* stored_text(const VelquoraNamesHolder& holder, std::int32_t id) {
  const VelquoraNamesHolder::NameLocation& at = holder.index[static_cast<std::size_t>(id)];
  return holder.blocks[at.block]->data.data() + at.offset;
}

// Stores the bytes under a new id; the caller owns the lock. The look-up
// structure learns the text unless it already knows it, keeping its first id.
// Every allocation comes before the text and the id are committed: a failed
// one leaves no id that the look-up does not know, at most an empty block
// that the next name fills.
std::int32_t store_name(VelquoraNamesHolder& holder, std::string_view name, std::uint64_t hash) {
  const std::size_t id = holder.index.size();
  if (id > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("names holder: too many names");

  VelquoraNamesHolder::mem_block* last = holder.blocks.back().get();
  const std::size_t needed = name.size() + 1;
  if (last->data.size() - last->used < needed && last->used != 0) {
    holder.blocks.push_back(std::make_shared<VelquoraNamesHolder::mem_block>());
    last = holder.blocks.back().get();
  }
  // Only an empty block is enlarged, so no stored text moves.
  if (last->data.size() - last->used < needed) last->data.resize(needed);
  reserve_more_on_huge_pages(holder.index, 1);

  // The text goes past the block's used bytes, where the look-up can view it.
  const std::uint64_t offset = last->used;
  char* stored = last->data.data() + offset;
  if (!name.empty()) std::memcpy(stored, name.data(), name.size());
  stored[name.size()] = '\0';
  const std::string_view text(stored, name.size());
  if (is_process_holder(holder)) {
    NameTable& table = process_ids();
    if (table.find(text, hash) == NameTable::kAbsent) table.add(text, hash, static_cast<std::int32_t>(id));
  } else {
    holder.ids_by_name.emplace(text, static_cast<std::int32_t>(id));
  }

  last->used += needed;
  push_back_on_huge_pages(holder.index,
                          VelquoraNamesHolder::NameLocation{static_cast<std::uint32_t>(holder.blocks.size() - 1),
                                                            static_cast<std::uint32_t>(offset)});
  if (!name.empty() && std::memchr(name.data(), '\0', name.size()) != nullptr)
    inner_nul_stored.store(true, std::memory_order_relaxed);
  return static_cast<std::int32_t>(id);
}

std::int32_t store_name(VelquoraNamesHolder& holder, std::string_view name) {
  return store_name(holder, name, is_process_holder(holder) ? NameTable::hash(name) : 0);
}

// The id of the text, stored when new; the caller owns the lock.
std::int32_t find_or_store(VelquoraNamesHolder& holder, std::string_view name) {
  const std::int32_t id = find_id(holder, name);
  return id != -1 ? id : store_name(holder, name);
}

// Built while the library loads, so the holder exists before any exported
// operation runs; the function-local static keeps construction exactly once.
const bool holder_ready_at_load = velquora::get_names_holder() != nullptr;

// A child forked while another thread holds one of the holder's locks would
// wait for it forever: both are taken before a fork, in their usual order,
// and given back on both sides. A write-locked rwlock can be unlocked only by
// the thread id that locked it, and the child's one thread has an id of its
// own, so the child gets a fresh, unlocked process-wide lock instead.
void lock_names_before_fork() {
  velquora::get_names_holder()->default_names_mutex.lock();
  velquora::names_holder_mutex().lock();
}
void unlock_names_in_parent() {
  velquora::names_holder_mutex().unlock();
  velquora::get_names_holder()->default_names_mutex.unlock();
}
void unlock_names_in_child() {
  new (&velquora::names_holder_mutex()) std::shared_mutex();
  velquora::get_names_holder()->default_names_mutex.unlock();
}
const bool names_fork_safe = pthread_atfork(lock_names_before_fork, unlock_names_in_parent, unlock_names_in_child) == 0;

}  // namespace

namespace velquora {

// The holder and its lock are never freed: a thread still reading a file
// when the process exits (a daemon thread of a Python program) goes on using
// them while exit handlers run. They stay reachable from the library, which
// is never unloaded, so a leak checker reports nothing.
VelquoraNamesHolder* get_names_holder() {
  static VelquoraNamesHolder* const holder = new VelquoraNamesHolder();
  return holder;
}

std::shared_mutex& names_holder_mutex() {
  static std::shared_mutex* const mutex = new std::shared_mutex();
  return *mutex;
}

}  // namespace velquora

namespace velquora::cpp_impl {

bool names_hold_inner_nul() { return inner_nul_stored.load(std::memory_order_relaxed); }

void intern_process_names(ProcessName* names, std::size_t count) {
  // Each look-up loads its slot this many names ahead.
  constexpr std::size_t kAhead = 8;
  VelquoraNamesHolder& holder = *get_names_holder();
  std::unique_lock<std::shared_mutex> lock(names_holder_mutex());
  NameTable& table = process_ids();
  table.reserve(count);
  for (std::size_t i = 0; i < std::min(count, kAhead); ++i) table.prefetch(names[i].hash);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) table.prefetch(names[i + kAhead].hash);
    ProcessName& name = names[i];
    std::int32_t id = table.find(name.name, name.hash);
    if (id == NameTable::kAbsent) id = store_name(holder, name.name, name.hash);
    name.id = id;
    name.stored = NameTable::keeps_text(name.name.size()) ? name.name.data() : stored_text(holder, id);
  }
}

std::int32_t find_process_name_locked(std::string_view name) { return find_id(*get_names_holder(), name); }

bool process_names_distinct_locked() {
  return process_ids().size() == get_names_holder()->index.size() && !names_hold_inner_nul();
}

}  // namespace velquora::cpp_impl

// The block's pages are mapped in one call before they are zeroed: a fault
// each would cost more than filling them with names, and every process pays
// for one block as the library loads.
VelquoraNamesHolder::mem_block::mem_block() {
  data.reserve(kBlockSize);
  velquora::cpp_impl::populate_pages(data.data(), kBlockSize);
  data.resize(kBlockSize);
}

VelquoraNamesHolder::VelquoraNamesHolder() {
  index.reserve(kInitialNameCapacity);
  blocks.push_back(std::make_shared<mem_block>());
}

int VelquoraNamesHolder::add_name(std::size_t length, const char* bytes) {
  std::unique_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
  return store_name(*this, std::string_view(bytes, length));
}

int VelquoraNamesHolder::find_name(std::size_t length, const char* bytes) const {
  std::shared_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
  return find_id(*this, std::string_view(bytes, length));
}

int VelquoraNamesHolder::get_or_add_name(std::size_t length, const char* bytes, const char*& stored) {
  const std::string_view name(bytes, length);
  {
    std::shared_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
    if (const std::int32_t id = find_id(*this, name); id != -1) {
      stored = stored_text(*this, id);
      return id;
    }
  }
  std::unique_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
  const std::int32_t id = find_or_store(*this, name);
  stored = stored_text(*this, id);
  return id;
}

// Reached from the inline get_or_add_name once `ids_by_name` lacks the text,
// which for the process holder it always does: its table decides.
int VelquoraNamesHolder::add_name_locked(std::size_t length, const char* bytes) {
  const std::string_view name(bytes, length);
  return is_process_holder(*this) ? find_or_store(*this, name) : store_name(*this, name);
}

int VelquoraNamesHolder::get_default_name_id(std::vector<std::int32_t>& ids, const char* prefix, std::size_t n) {
  std::lock_guard<std::mutex> guard(default_names_mutex);
  if (n < ids.size()) return ids[n];

  // A million-element model makes a million of these names: build each in a
  // stack buffer and enter the whole run under one lock.
  constexpr std::size_t kDigits = 24;
  const std::size_t prefix_length = std::strlen(prefix);
  char small[64];
  std::string large;
  char* text = small;
  if (prefix_length + kDigits > sizeof small) {
    large.resize(prefix_length + kDigits);
    text = large.data();
  }
  std::memcpy(text, prefix, prefix_length);
  char* const digits = text + prefix_length;
  std::unique_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
  if (is_process_holder(*this)) process_ids().reserve(n + 1 - ids.size());
  while (ids.size() <= n) {
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + kDigits, ids.size()).ptr - text);
    ids.push_back(find_or_store(*this, std::string_view(text, length)));
  }
  return ids[n];
}

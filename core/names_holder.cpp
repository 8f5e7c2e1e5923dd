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

#include "core/name_table.h"
#include "core/process_names.h"

namespace {

using velquora::cpp_impl::NameTable;

constexpr std::size_t kInitialNameCapacity = 524288;

// The process holder's look-ups go through this flat table, which usually
// costs one cache miss where the node map costs several; `ids_by_name` stays
// complete for the inline operations that other programs compile. Guarded
// by the holder's lock like the holder's own members.
NameTable& process_ids() {
  static NameTable table;
  return table;
}

std::atomic<bool> inner_nul_stored{false};

// The flat table for this holder, or null when it is not the process's.
const NameTable* fast_ids(const VelquoraNamesHolder* holder) {
  return holder == velquora::get_names_holder() ? &process_ids() : nullptr;
}

std::int32_t find_id(const VelquoraNamesHolder& holder, std::string_view name) {
  if (const NameTable* table = fast_ids(&holder)) {
    const std::int32_t id = table->find(name);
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
const bool names_fork_safe =
    pthread_atfork(lock_names_before_fork, unlock_names_in_parent, unlock_names_in_child) == 0;

}  // namespace

namespace velquora {

VelquoraNamesHolder* get_names_holder() {
  static VelquoraNamesHolder holder;
  return &holder;
}

std::shared_mutex& names_holder_mutex() {
  static std::shared_mutex mutex;
  return mutex;
}

}  // namespace velquora

namespace velquora::cpp_impl {

bool names_hold_inner_nul() { return inner_nul_stored.load(std::memory_order_relaxed); }

int get_or_add_process_name(std::string_view name, std::uint64_t hash, const char*& stored) {
  ProcessNameLookup known{name, hash};
  find_process_names(&known, 1);
  if (known.id != -1) {
    stored = known.stored;
    return known.id;
  }
  const int id = get_names_holder()->get_or_add_name(name.size(), name.data(), stored);
  if (NameTable::keeps_text(name.size())) stored = name.data();
  return id;
}

void prefetch_process_name(std::uint64_t hash) {
  std::shared_lock<std::shared_mutex> lock(names_holder_mutex());
  process_ids().prefetch(hash);
}

void find_process_names(ProcessNameLookup* names, std::size_t count) {
  // Each look-up loads its slot this many names ahead.
  constexpr std::size_t kAhead = 8;
  const VelquoraNamesHolder& holder = *get_names_holder();
  std::shared_lock<std::shared_mutex> lock(names_holder_mutex());
  const NameTable& table = process_ids();
  for (std::size_t i = 0; i < std::min(count, kAhead); ++i) table.prefetch(names[i].hash);
  for (std::size_t i = 0; i < count; ++i) {
    if (i + kAhead < count) table.prefetch(names[i + kAhead].hash);
    ProcessNameLookup& name = names[i];
    const std::int32_t id = table.find(name.name, name.hash);
    if (id == NameTable::kAbsent) continue;
    name.id = id;
    name.stored = NameTable::keeps_text(name.name.size()) ? name.name.data() : stored_text(holder, id);
  }
}

}  // namespace velquora::cpp_impl

VelquoraNamesHolder::VelquoraNamesHolder() {
  index.reserve(kInitialNameCapacity);
  ids_by_name.reserve(kInitialNameCapacity);
  blocks.push_back(std::make_shared<mem_block>());
}

int VelquoraNamesHolder::add_name(std::size_t length, const char* bytes) {
  std::unique_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
  return add_name_locked(length, bytes);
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
  std::int32_t id = find_id(*this, name);
  if (id == -1) id = add_name_locked(length, bytes);
  stored = stored_text(*this, id);
  return id;
}

int VelquoraNamesHolder::add_name_locked(std::size_t length, const char* bytes) {
  const std::size_t id = index.size();
  if (id > static_cast<std::size_t>(std::numeric_limits<std::int32_t>::max()))
    throw std::length_error("names holder: too many names");

  mem_block* last = blocks.back().get();
  const std::size_t needed = length + 1;
  if (last->data.size() - last->used < needed && last->used != 0) {
    blocks.push_back(std::make_shared<mem_block>());
    last = blocks.back().get();
  }
  // Only an empty block is enlarged, so no stored text moves.
  if (last->data.size() - last->used < needed) last->data.resize(needed);

  const std::uint64_t offset = last->used;
  char* stored = last->data.data() + offset;
  if (length != 0) {
    std::memcpy(stored, bytes, length);
    if (std::memchr(bytes, '\0', length) != nullptr) inner_nul_stored.store(true, std::memory_order_relaxed);
  }
  stored[length] = '\0';
  last->used += needed;

  index.push_back(NameLocation{static_cast<std::uint32_t>(blocks.size() - 1),
                               static_cast<std::uint32_t>(offset)});
  const std::string_view text(stored, length);
  if (ids_by_name.emplace(text, static_cast<std::int32_t>(id)).second && fast_ids(this) != nullptr)
    process_ids().add(text, static_cast<std::int32_t>(id));
  return static_cast<int>(id);
}

int VelquoraNamesHolder::get_default_name_id(std::vector<std::int32_t>& ids, const char* prefix,
                                             std::size_t n) {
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
  while (ids.size() <= n) {
    const auto length = static_cast<std::size_t>(std::to_chars(digits, digits + kDigits, ids.size()).ptr - text);
    const std::int32_t id = find_id(*this, std::string_view(text, length));
    ids.push_back(id != -1 ? id : add_name_locked(length, text));
  }
  return ids[n];
}

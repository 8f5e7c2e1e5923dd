#pragma once

// The process-wide store of element names. Each stored name has a 32-bit id
// (its position in `index`); -1 means "no name" everywhere and is never an id.
// Names live NUL-terminated in 256 KiB blocks that never move once they hold a
// name, so `get_name` pointers and the map keys stay valid for the process.
//
// The member layout below is shared with programs that compile the inline
// operations themselves; it must not change. The process's holder (the one
// `velquora::get_names_holder()` gives) finds names through a flat table of
// the library's own and keeps `ids_by_name` empty: its inline
// `get_or_add_name` then always reaches `add_name_locked`, which looks there
// first. It lives until the process ends and is never freed, so that a
// thread still inside the library at exit can go on using it.
//
// Thread safety: the holder is used from several threads at once (the Python
// module reads files without its interpreter lock). Rather than add a member,
// every operation takes the process-wide reader/writer lock returned by
// `velquora::names_holder_mutex()`: look-ups share it, additions own it.
// `get_default_name_id` first takes `default_names_mutex` and then, inside,
// the process-wide lock; nothing takes them in the other order. Both are
// held across a fork, so that a forked child finds them free.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <shared_mutex>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "velquora/export.h"

class VelquoraNamesHolder;

namespace velquora {
// The one names holder of the process; never null, never freed by callers.
VELQUORA_API VelquoraNamesHolder* get_names_holder();
// Guards every names holder of the process.
VELQUORA_API std::shared_mutex& names_holder_mutex();
}  // namespace velquora

class VelquoraNamesHolder {
 public:
  static constexpr std::size_t kBlockSize = 0x40000;

  struct mem_block {
    std::vector<char> data;
    std::uint64_t used = 0;
    // kBlockSize zero bytes.
    VELQUORA_API mem_block();
  };

  struct NameLocation {
    std::uint32_t block;
    std::uint32_t offset;
  };
  static_assert(sizeof(NameLocation) == 8, "index entries are 8 bytes");

  std::vector<std::shared_ptr<mem_block>> blocks;
  std::vector<NameLocation> index;
  std::unordered_map<std::string_view, std::int32_t> ids_by_name;
  std::vector<std::int32_t> default_variable_name_ids;
  std::vector<std::int32_t> default_constraint_name_ids;
  std::mutex default_names_mutex;

  VELQUORA_API VelquoraNamesHolder();
  VelquoraNamesHolder(const VelquoraNamesHolder&) = delete;
  VelquoraNamesHolder& operator=(const VelquoraNamesHolder&) = delete;

  // Stores the bytes (no terminator needed) under a new id, even when the text
  // is already known; the map keeps the first id of a text.
  VELQUORA_API int add_name(std::size_t length, const char* bytes);

  // The id under which the text was first stored, or -1 when it is unknown.
  VELQUORA_API int find_name(std::size_t length, const char* bytes) const;

  // The id of `prefix` followed by decimal `n`, from `ids` (one of the two
  // default-name vectors), which is filled up to `n` on demand.
  VELQUORA_API int get_default_name_id(std::vector<std::int32_t>& ids, const char* prefix, std::size_t n);

  // The id of the text, stored once: two threads adding the same new text get
  // the same id.
  int get_or_add_name(std::size_t length, const char* bytes) {
    {
      std::shared_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
      auto found = ids_by_name.find(std::string_view(bytes, length));
      if (found != ids_by_name.end()) return found->second;
    }
    std::unique_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
    auto found = ids_by_name.find(std::string_view(bytes, length));
    if (found != ids_by_name.end()) return found->second;
    return add_name_locked(length, bytes);
  }
  int get_or_add_name(std::string_view text) { return get_or_add_name(text.size(), text.data()); }

  // get_or_add_name that also gives the stored text (as get_name would), under
  // one lock: file readers enter hundreds of thousands of names and index
  // them by their stored copies.
  VELQUORA_API int get_or_add_name(std::size_t length, const char* bytes, const char*& stored);

  // The stored NUL-terminated text of the id, or null for -1 and any id out of
  // range.
  const char* get_name(int id) const {
    std::shared_lock<std::shared_mutex> lock(velquora::names_holder_mutex());
    if (id < 0 || static_cast<std::size_t>(id) >= index.size()) return nullptr;
    const NameLocation& at = index[static_cast<std::size_t>(id)];
    return blocks[at.block]->data.data() + at.offset;
  }

 private:
  // `add_name` for a caller that already owns the process-wide lock.
  VELQUORA_API int add_name_locked(std::size_t length, const char* bytes);
};

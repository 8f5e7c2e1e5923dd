#pragma once

// Library-internal access to the process's names holder, beyond its members.
// The process holder finds names through one flat table (core/name_table.h)
// and leaves its `ids_by_name` empty: file readers enter hundreds of
// thousands of names and already hold each name's NameTable hash.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velquora::cpp_impl {

// True once a holder has stored a text with a NUL byte inside it: the
// holder's text of such a name (up to its first NUL) can then equal another
// id's text, so ids no longer tell texts apart.
bool names_hold_inner_nul();

// A name to enter in the process holder, with its NameTable hash. Entering
// sets `id`, the id of the text (stored when new), and `stored`: the
// holder's copy of a name longer than a NameTable keeps in its slots, the
// name's own bytes otherwise (what a reader's NameTable needs).
struct ProcessName {
  std::string_view name;
  std::uint64_t hash = 0;
  std::int32_t id = -1;
  const char* stored = nullptr;
};

// Enters many names under one hold of the holder's lock, in order: a text
// met twice gets one id. The holder's table makes room for all of them at
// once, so a batch grows it at most once.
void intern_process_names(ProcessName* names, std::size_t count);

// For a caller that holds the holder's lock: the id of the text, or -1.
std::int32_t find_process_name_locked(std::string_view name);
// For a caller that holds the holder's lock: no two ids hold one text.
bool process_names_distinct_locked();

}  // namespace velquora::cpp_impl

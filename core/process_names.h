#pragma once

// Library-internal access to the process's names holder, beyond its members:
// file readers enter hundreds of thousands of names and already hold each
// name's NameTable hash, which is also the hash of the holder's look-up table.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace velquora::cpp_impl {

// True once a holder has stored a text with a NUL byte inside it: the
// holder's text of such a name (up to its first NUL) can then equal another
// id's text, so ids no longer tell texts apart.
bool names_hold_inner_nul();

// The process holder's id of a name whose NameTable hash is known, entering
// the name when it is new. `stored` is the holder's copy of a name longer than
// a NameTable keeps in its slots, and the name's own bytes otherwise: what a
// reader's NameTable needs, without the look-ups of the holder's copy.
int get_or_add_process_name(std::string_view name, std::uint64_t hash, const char*& stored);

// Starts loading where the process holder looks for a name with this hash, so
// that entering it a little later does not wait for memory.
void prefetch_process_name(std::uint64_t hash);

// A name to look for in the process holder, with its NameTable hash, and
// what was found: `id` stays -1 for a name the holder lacks; `stored` is as
// get_or_add_process_name() gives it.
struct ProcessNameLookup {
  std::string_view name;
  std::uint64_t hash = 0;
  std::int32_t id = -1;
  const char* stored = nullptr;
};

// Looks for many names under one hold of the holder's lock. Ids found stay
// valid: the holder never drops a name.
void find_process_names(ProcessNameLookup* names, std::size_t count);

}  // namespace velquora::cpp_impl

#pragma once

// The names one LP read has already interned, so a name met again (most of
// them are) costs one probe of a flat table instead of a locked look-up in
// the process-wide names holder.

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

class VelquoraNamesHolder;

namespace velquora::cpp_impl {

class LpNameCache {
 public:
  explicit LpNameCache(VelquoraNamesHolder& holder);

  // The holder's id of the name, interning it there when it is new.
  std::int32_t intern(std::string_view name);

 private:
  struct Slot {
    std::uint64_t hash;
    const char* text;  // the holder's stored copy; null for an empty slot
    std::uint32_t length;
    std::int32_t id;
  };

  void grow();

  VelquoraNamesHolder& holder_;
  std::vector<Slot> slots_;
  std::size_t used_ = 0;
};

}  // namespace velquora::cpp_impl

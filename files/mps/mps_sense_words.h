#pragma once

#include <cstdint>
#include <string_view>

namespace velquora::cpp_impl {

struct MpsSenseWord {
  std::string_view word;  // compared without regard to case
  std::int32_t sense;     // objective_sense: 0 minimise, 1 maximise
};

// Words of the OBJSENSE section.
inline constexpr MpsSenseWord kMpsSenseWords[] = {
    {"MAX", 1}, {"MAXIMIZE", 1}, {"MAXIMUM", 1}, {"MIN", 0}, {"MINIMIZE", 0}, {"MINIMUM", 0},
};

}  // namespace velquora::cpp_impl

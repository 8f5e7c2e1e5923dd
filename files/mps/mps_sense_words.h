#pragma once

#include <cstdint>
#include <string_view>

#include "velquora/base.h"

namespace velquora::cpp_impl {

struct MpsSenseWord {
  std::string_view word;  // compared without regard to case
  std::int32_t sense;     // objective_sense
};

// Words of the OBJSENSE section.
inline constexpr MpsSenseWord kMpsSenseWords[] = {
    {"MAX", objective_sense::maximize}, {"MAXIMIZE", objective_sense::maximize}, {"MAXIMUM", objective_sense::maximize},
    {"MIN", objective_sense::minimize}, {"MINIMIZE", objective_sense::minimize}, {"MINIMUM", objective_sense::minimize},
};

}  // namespace velquora::cpp_impl

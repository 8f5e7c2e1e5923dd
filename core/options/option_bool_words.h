#pragma once

#include <array>
#include <string_view>

namespace velquora::cpp_impl {

// Texts a bool option accepts, compared without regard to ASCII case.
inline constexpr std::array<std::string_view, 4> kTrueWords = {"t", "true", "1", "on"};
inline constexpr std::array<std::string_view, 4> kFalseWords = {"f", "false", "0", "off"};

}  // namespace velquora::cpp_impl

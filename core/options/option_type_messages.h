#pragma once

#include <array>

namespace velquora::cpp_impl {

// Catalog messages logged when an option is accessed with a value of the
// wrong type, indexed by the type of the option found (OptionType): each
// names that type, not the one asked for.
inline constexpr std::array<int, 4> kGetTypeMismatchMessage = {
    106,  // bool
    107,  // int
    108,  // double
    105,  // string
};

inline constexpr std::array<int, 4> kSetTypeMismatchMessage = {
    100,  // bool
    103,  // int
    101,  // double
    104,  // string
};

}  // namespace velquora::cpp_impl

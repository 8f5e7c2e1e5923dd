#pragma once

#include <array>

#include "core/catalog_ids.h"

namespace velquora::cpp_impl {

// Catalog messages logged when an option is accessed with a value of the
// wrong type, indexed by the type of the option found (OptionType): each
// names that type, not the one asked for.
inline constexpr std::array<int, 4> kGetTypeMismatchMessage = {
    kGetExpectsBoolMessage,
    kGetExpectsIntegerMessage,
    kGetExpectsDoubleMessage,
    kGetExpectsStringMessage,
};

inline constexpr std::array<int, 4> kSetTypeMismatchMessage = {
    kSetExpectsBoolMessage,
    kSetExpectsIntegerMessage,
    kSetExpectsDoubleMessage,
    kSetExpectsStringMessage,
};

}  // namespace velquora::cpp_impl

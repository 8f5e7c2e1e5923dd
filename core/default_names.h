#pragma once

// Names given to model elements that the caller left unnamed: "x#n" for
// variables, "C#n" for constraints, "GC#n" for general constraints.

#include <cstddef>
#include <cstdint>
#include <string>

namespace velquora::cpp_impl {

// Names-holder id of "x#n", shared by every model of the process.
int default_variable_name_id(std::size_t n);
// Names-holder id of "C#n", shared by every model of the process.
int default_constraint_name_id(std::size_t n);
// "<prefix>#<n>" as text, for prefixes without a shared id vector ("GC") and
// for the candidates searched when the shared name is taken.
std::string numbered_default_name(const char* prefix, std::size_t n);

// The prefix followed by `number` in decimal ("x12"), as neutral names are.
std::string make_numbered_name(const char* prefix, std::uint64_t number);

}  // namespace velquora::cpp_impl

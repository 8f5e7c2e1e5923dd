#pragma once

#include <string>
#include <unordered_map>

#include "files/solution_file.h"

namespace velquora::cpp_impl {

using NamesMapping = std::unordered_map<std::string, std::string>;

// Which side of a mapping line becomes the key; any direction other than
// kModelToNeutral reads neutral to model.
inline constexpr int kModelToNeutral = 0;
inline constexpr int kNeutralToModel = 1;

// Reads a names-mapping file: one line per element, the model's name, a
// blank, the neutral name. A file that cannot be opened gives an empty map;
// a later line for the same key wins.
NamesMapping read_names_mapping(const std::string& path, int direction);

// Gives the names of the solution's value, dual and reduced-cost maps their
// model names again through the mapping file (read neutral to model). Nothing
// happens for an empty path. Names the file does not list are kept. False,
// with the solution untouched, when the file cannot be opened.
bool apply_names_mapping(const std::string& path, UniversalSolution& solution);

}  // namespace velquora::cpp_impl

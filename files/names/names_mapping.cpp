#include "files/names/names_mapping.h"

#include <string_view>

#include "files/text/buffered_input.h"

namespace velquora::cpp_impl {

namespace {

bool read_mapping(const std::string& path, int direction, NamesMapping& mapping) {
  BufferedInput input;
  if (path.empty() || !open_input_file(input, path.c_str())) return false;
  std::string_view line;
  while (read_input_line(input, line)) {
    // The writer never ends a line in blanks; these come from edited files
    // (CR LF line ends above all) and are not part of the neutral name.
    while (!line.empty() && (line.back() == ' ' || line.back() == '\t' || line.back() == '\r')) {
      line.remove_suffix(1);
    }
    // The model's name may hold blanks, the neutral name never does.
    const std::size_t split = line.rfind(' ');
    if (split == std::string_view::npos) {
      mapping.insert_or_assign(std::string(line), std::string(line));
      continue;
    }
    std::string model_name(line.substr(0, split));
    std::string neutral_name(line.substr(split + 1));
    if (direction == kModelToNeutral) {
      mapping.insert_or_assign(std::move(model_name), std::move(neutral_name));
    } else {
      mapping.insert_or_assign(std::move(neutral_name), std::move(model_name));
    }
  }
  return true;
}

// A translated name always wins over a name kept because the mapping does not
// list it, whatever the order of the entries.
SolutionValueMap translate(const SolutionValueMap& map, const NamesMapping& mapping) {
  SolutionValueMap translated;
  translated.reserve(map.size());
  for (const auto& [name, value] : map) {
    const auto found = mapping.find(name);
    if (found != mapping.end()) {
      translated.insert_or_assign(found->second, value);
    } else {
      translated.emplace(name, value);
    }
  }
  return translated;
}

}  // namespace

NamesMapping read_names_mapping(const std::string& path, int direction) {
  NamesMapping mapping;
  read_mapping(path, direction, mapping);
  return mapping;
}

bool apply_names_mapping(const std::string& path, UniversalSolution& solution) {
  if (path.empty()) return true;
  NamesMapping mapping;
  if (!read_mapping(path, kNeutralToModel, mapping)) return false;
  SolutionValueMap values = translate(solution.value_map(), mapping);
  SolutionValueMap duals = translate(solution.dual_map(), mapping);
  SolutionValueMap reduced_costs = translate(solution.reduced_cost_map(), mapping);
  solution.indexed_values.reset();
  solution.values = std::move(values);
  solution.dual_values = std::move(duals);
  solution.reduced_costs = std::move(reduced_costs);
  return true;
}

}  // namespace velquora::cpp_impl

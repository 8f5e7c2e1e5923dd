/*
 * Makes a copy of a model record in which the objective, the rows and the columns carry generated
 * names, and lists each old name beside its new one. The caller may then check that every old name
 * fits on one line and write the list to a mapping file. Names pass through the process-wide names
 * holder both ways: old ids are read back as text and the new texts are entered there, so the copy
 * still holds ids, not strings.
 */
#include "files/names/neutral_names.h"

#include <algorithm>

#include "core/default_names.h"
#include "files/text/file_writer.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

constexpr const char* kObjectiveName = "objective";
constexpr const char* kModelName = "model";

// The text of a name id; `default_id` gives the id used for an unnamed element.
template <class DefaultId>
std::string model_name_of(std::int32_t name_id, std::size_t position, DefaultId&& default_id) {
  VelquoraNamesHolder& names = *get_names_holder();
  // A negative id means the element has no name of its own, so the default id for its position is
  // looked up instead; a missing text gives an empty name.
  const char* text = names.get_name(name_id >= 0 ? name_id : default_id(position));
  return text != nullptr ? std::string(text) : std::string();
}

}  // namespace

record::Model neutral_named_copy(const record::Model& model, std::vector<NameMappingEntry>& mapping) {
  VelquoraNamesHolder& names = *get_names_holder();
  record::Model copy = model;
  copy.name = kModelName;
  copy.source_path.clear();
  mapping.clear();
  mapping.reserve(copy.constraints.size() + copy.variables.size() + 1);

  // The objective gets an entry only when it had a name, but it is renamed either way.
  const std::int32_t objective_id = names.get_or_add_name(kObjectiveName);
  if (copy.objective.name_id >= 0) {
    const char* old_name = names.get_name(copy.objective.name_id);
    mapping.push_back({old_name != nullptr ? old_name : "", kObjectiveName});
  }
  copy.objective.name_id = objective_id;

  for (std::size_t i = 0; i < copy.constraints.size(); ++i) {
    std::int32_t& name_id = copy.constraints[i].expression.name_id;
    std::string neutral = make_numbered_name("c", i);
    mapping.push_back({model_name_of(name_id, i, default_constraint_name_id), neutral});
    name_id = names.get_or_add_name(neutral);
  }
  for (std::size_t i = 0; i < copy.variables.size(); ++i) {
    std::int32_t& name_id = copy.variables[i].name_id;
    std::string neutral = make_numbered_name("x", i);
    mapping.push_back({model_name_of(name_id, i, default_variable_name_id), neutral});
    name_id = names.get_or_add_name(neutral);
  }
  return copy;
}

// A line feed in a model name would split its line, and the reader would take the parts as
// separate entries.
bool mapping_names_fit_lines(const std::vector<NameMappingEntry>& mapping) {
  return std::none_of(mapping.begin(), mapping.end(),
                      [](const NameMappingEntry& entry) { return entry.model_name.find('\n') != std::string::npos; });
}

bool write_names_mapping(const std::string& path, const std::vector<NameMappingEntry>& mapping) {
  FileWriter out;
  if (!out.open(path.c_str())) return false;
  for (const NameMappingEntry& entry : mapping) {
    out.write(entry.model_name);
    out.put(' ');
    out.write(entry.neutral_name);
    out.put('\n');
  }
  return out.close();
}

}  // namespace velquora::cpp_impl

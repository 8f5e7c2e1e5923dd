/*
 * Renames the objective, every variable and every linear constraint after their positions, and
 * registers each new name in the holder.
 */
#include "obfuscator/new_names.h"

#include "velquora/names_holder.h"

namespace velquora::obfuscator {

std::string make_name(const char* prefix, std::size_t index) { return prefix + std::to_string(index); }

void give_new_names(record::Model& model, VelquoraNamesHolder& names) {
  model.objective.name_id = names.get_or_add_name("objective");
  for (std::size_t j = 0; j < model.variables.size(); ++j) {
    // Positions count from 0, so the third variable becomes x2.
    model.variables[j].name_id = names.get_or_add_name(make_name("x", j));
  }
  for (std::size_t j = 0; j < model.constraints.size(); ++j) {
    model.constraints[j].expression.name_id = names.get_or_add_name(make_name("c", j));
  }
}

}  // namespace velquora::obfuscator

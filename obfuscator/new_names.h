#pragma once

#include <cstddef>
#include <string>

#include "velquora/model_record.h"

class VelquoraNamesHolder;

namespace velquora::obfuscator {

// `prefix` followed by the decimal digits of `index`: x0, c12.
std::string make_name(const char* prefix, std::size_t index);

// Names the objective "objective", the columns x0, x1, ... and the rows
// c0, c1, ... by their positions, whatever they were called before. General
// constraints, SOS sets and the model keep their names.
void give_new_names(record::Model& model, VelquoraNamesHolder& names);

}  // namespace velquora::obfuscator

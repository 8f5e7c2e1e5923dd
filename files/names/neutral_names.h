#pragma once

// Renaming a record to neutral names for a write that must not show the
// model's own names, and the names-mapping file that records the renaming.

#include <string>
#include <vector>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// One line of a names-mapping file.
struct NameMappingEntry {
  std::string model_name;
  std::string neutral_name;
};

// A full copy of the record named "model" (no source path), with the
// objective named "objective", the columns x0, x1, ... and the rows c0, c1,
// ... in record order. `mapping` receives one
// entry per element: a named objective and the rows first, then the columns,
// each in record order, so that a look-up by a column's name finds the
// column even when a row has the same name. An unnamed row or column appears
// under its default name (C#i, x#i). General constraints and SOS records keep
// their names.
record::Model neutral_named_copy(const record::Model& model, std::vector<NameMappingEntry>& mapping);

// Whether every model name can stand on one line of the mapping file.
bool mapping_names_fit_lines(const std::vector<NameMappingEntry>& mapping);

// Writes the mapping file, which replaces the one at the path once complete:
// per entry the model's name, one blank, the neutral name and a line feed.
// False when the file cannot be made or written in full.
bool write_names_mapping(const std::string& path, const std::vector<NameMappingEntry>& mapping);

}  // namespace velquora::cpp_impl

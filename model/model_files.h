#pragma once

#include <string>

#include "velquora/model_import_export.h"

namespace velquora::cpp_impl {

class ModelBuilder;

// Exports the builder into a record and writes it through `io`. With a
// names-mapping file the record is written under neutral names and the file
// records the renaming. Throws velquora_exception: kUnwritableFileMessage with
// the path of the file that could not be written (the model file or the mapping
// file).
void write_model_file(ModelBuilder& builder, IModelImportExport& io, const char* path, char format,
                      const std::string& names_mapping_file);

// Makes the general constraints of the builder from the flat trees of its
// record, which are then dropped from the record. A tree that is not well
// formed fails the whole rebuild with "Не удалось прочитать ограничение %s\n";
// items without nodes are skipped.
void rebuild_general_constraints(ModelBuilder& builder);

}  // namespace velquora::cpp_impl

// The model's file paths: reading a file replaces the whole builder or
// nothing; writing exports the builder, optionally under neutral names.

#include "model/model_files.h"

#include <memory>

#include "core/catalog_ids.h"
#include "files/model_import_export.h"
#include "files/names/neutral_names.h"
#include "files/record_check.h"
#include "model/general_constraint_impl.h"
#include "model/model_builder.h"
#include "model/model_impl.h"

namespace velquora::cpp_impl {

namespace {

// Lets unique_ptr hand the import/export object back through its Release method rather than delete
// it, so every exit from a read or write, a throw included, releases it.
struct ReleaseImportExport {
  void operator()(IModelImportExport* io) const { io->Release(); }
};
using ImportExportPtr = std::unique_ptr<ModelImportExport, ReleaseImportExport>;

// Turns a failed creation into a thrown importer error instead of a null pointer, so callers can
// dereference the result without a check.
ImportExportPtr make_import_export() {
  ImportExportPtr io(make_model_import_export());
  if (!io) throw_catalog_error(kImporterMessage);
  return io;
}

// Gives the error messages a printable path: a null path appears as the text null rather than
// being passed to the message formatting.
const char* shown(const char* path) { return path != nullptr ? path : "null"; }

// A wider code must not wrap onto a valid one.
char format_code(long long format) { return format >= 0 && format <= lp_format ? static_cast<char>(format) : -1; }

// Stops the rebuild with the item's name in the message; being noreturn, its callers need no path
// after the call.
[[noreturn]] void fail_general_constraint(const record::GeneralConstraintItem& item) {
  throw_error("Не удалось прочитать ограничение %s\n", item.name.c_str());
}

}  // namespace

// The builder's three general-constraint indexes are emptied first, so a second rebuild does not
// keep old entries. A throw midway leaves the builder partly filled and the record's items
// untouched, because the items are cleared only after the loop ends.
void rebuild_general_constraints(ModelBuilder& builder) {
  std::vector<record::GeneralConstraintItem>& items = builder.model->general_constraints;
  const std::size_t columns = builder.model->variables.size();
  builder.general_constraints.clear();
  builder.general_constraint_positions.clear();
  builder.general_constraint_positions_by_name.clear();
  builder.general_constraints.reserve(items.size());
  // rebuild_general_expression is given a shared owner of the builder, so the builder must already
  // be held by a shared_ptr when this runs, as the fresh builder in read_model is.
  const std::shared_ptr<ModelBuilder> self = builder.shared_from_this();
  for (const record::GeneralConstraintItem& item : items) {
    // An item with no nodes is dropped rather than failing, and it is lost when the items are
    // cleared below.
    if (item.nodes.empty()) continue;
    // Indexes are checked against the column count before any tree is built, so a node naming
    // variable 7 in a model of 5 variables fails here rather than inside the rebuild.
    if (!general_constraint_indexes_valid(item, columns) || !general_constraint_shape_valid(item)) {
      fail_general_constraint(item);
    }
    // The rebuilt tree is checked again as a whole, and a null result fails the same way as a
    // malformed item.
    GeneralExpressionRef root = rebuild_general_expression(item.nodes, self);
    if (!root || !tree_is_valid(*root)) fail_general_constraint(item);
    auto record = std::make_shared<GeneralConstraint>();
    record->expression = std::move(root);
    record->variable = item.variable;
    record->name = item.name;
    append_general_constraint(builder, std::move(record));
  }
  // The builder owns the trees now; the record's copy would go stale.
  items.clear();
}

void write_model_file(ModelBuilder& builder, IModelImportExport& io, const char* path, char format,
                      const std::string& names_mapping_file) {
  std::vector<std::int32_t> variable_map;
  std::vector<std::int32_t> constraint_map;
  const std::shared_ptr<record::Model> record = builder.export_model_record(variable_map, constraint_map);
  if (names_mapping_file.empty()) {
    if (!io.WriteModel(*record, path, format, nullptr)) throw_catalog_error(kUnwritableFileMessage, shown(path));
    return;
  }
  // A path the write would refuse fails before the mapping file is touched.
  if (choose_model_file_format(path, format) == by_extension) {
    throw_catalog_error(kUnwritableFileMessage, shown(path));
  }
  std::vector<NameMappingEntry> mapping;
  // The renamed copy leaves the builder's own record unchanged; the mapping receives the pairs of
  // names that the copy replaced.
  const record::Model renamed = neutral_named_copy(*record, mapping);
  // Results would otherwise come back under neutral names.
  if (!mapping_names_fit_lines(mapping) || !write_names_mapping(names_mapping_file, mapping)) {
    throw_catalog_error(kUnwritableFileMessage, names_mapping_file.c_str());
  }
  // The model file is written only after the mapping file has been written in full.
  if (!io.WriteModel(renamed, path, format, nullptr)) throw_catalog_error(kUnwritableFileMessage, shown(path));
}

// Every step that can fail runs before the builder is swapped, so a failed read or rebuild leaves
// the current contents and the handles on them as they were.
void ModelImpl::read_model(const char* path, unsigned int format) {
  guarded(this, [&] {
    ImportExportPtr io = make_import_export();
    // An unsigned code above lp_format reaches ReadModel as -1.
    if (!io->ReadModel(path, format_code(format), nullptr)) throw_catalog_error(kUnreadableFileMessage, shown(path));
    // The read record becomes the new builder's own; nothing is copied.
    auto fresh = std::make_shared<ModelBuilder>(io->held_model);
    // The rebuild runs on the fresh builder rather than the live one, so a malformed tree never
    // touches the current model.
    rebuild_general_constraints(*fresh);
    // Handles taken before the read find their elements removed.
    builder->constraints.clear_name_index();
    builder->variables.clear_name_index();
    builder = std::move(fresh);
  });
}

// A null mapping-file name is passed on as an empty string, which write_model_file takes to mean
// that there is no mapping file.
void ModelImpl::write_model(const char* path, int format, const char* names_mapping_file) {
  guarded(this, [&] {
    ImportExportPtr io = make_import_export();
    write_model_file(*builder, *io, path, format_code(format), names_mapping_file != nullptr ? names_mapping_file : "");
  });
}

// Each public read and write passes its own format code; Write alone takes a mapping file, and the
// MPS and LP writers pass none.
void ModelImpl::Read(const char* path) { read_model(path, by_extension); }
void ModelImpl::ReadMps(const char* path) { read_model(path, mps_format); }
void ModelImpl::ReadLp(const char* path) { read_model(path, lp_format); }
void ModelImpl::Write(const char* path, const char* names_mapping_file) {
  write_model(path, by_extension, names_mapping_file);
}
void ModelImpl::WriteMps(const char* path) { write_model(path, mps_format, ""); }
void ModelImpl::WriteLp(const char* path) { write_model(path, lp_format, ""); }

}  // namespace velquora::cpp_impl

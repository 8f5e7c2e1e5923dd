/*
 * Holds the outcome of an IIS run: the engine's run information and the subsystem as a model of
 * its own. The constructor keeps the model, an empty one when none is given, and rewrites every
 * name id in it from a position in the engine's names to an id of the process's names holder. The
 * getters clear the error and read run_info; GetModelStatus maps the engine's status to the
 * result's own codes, and WriteIis writes the model as an LP file.
 */
#include "solving/compute_iis_result_local.h"

#include "core/catalog_ids.h"
#include "core/logger.h"
#include "files/lp/lp_writer.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The result's own model status codes.
constexpr int kStatusUnknown = 0;
constexpr int kStatusFeasible = 1;
constexpr int kStatusInfeasible = 2;

// Replaces each engine name id by the holder's id of the same text; an id
// the engine's storage does not have becomes no name.
class NameAdoption {
 public:
  // One cached holder id per engine name, starting unseen, so a name shared by many records is
  // looked up in the holder only once.
  explicit NameAdoption(const std::vector<std::string>& names) : names_(names), ids_(names.size(), kUnseen) {}

  void adopt(std::int32_t& id) {
    // An id outside the engine's names, including -1, becomes -1 (no name): with three names, id 5
    // gives -1.
    if (id < 0 || static_cast<std::size_t>(id) >= names_.size()) {
      id = -1;
      return;
    }
    std::int32_t& known = ids_[static_cast<std::size_t>(id)];
    if (known == kUnseen) known = get_names_holder()->get_or_add_name(names_[static_cast<std::size_t>(id)]);
    id = known;
  }

 private:
  static constexpr std::int32_t kUnseen = -2;
  const std::vector<std::string>& names_;
  std::vector<std::int32_t> ids_;
};

}  // namespace

ComputeIisResultLocal::ComputeIisResultLocal(const LocalRunInfo& info, std::shared_ptr<record::Model> model,
                                             const std::vector<std::string>& engine_names)
    : run_info(info), iis_model(model ? std::move(model) : std::make_shared<record::Model>()) {
  NameAdoption adoption(engine_names);
  for (record::Variable& column : iis_model->variables) adoption.adopt(column.name_id);
  for (record::Constraint& row : iis_model->constraints) adoption.adopt(row.expression.name_id);
  adoption.adopt(iis_model->objective.name_id);
  for (record::SosRecord& sos : iis_model->sos) adoption.adopt(sos.name_id);
}

// Deletes the object; no call may follow.
void ComputeIisResultLocal::Release() { delete this; }

int ComputeIisResultLocal::GetModelStatus() {
  clear_error();
  switch (run_info.model_status) {
    // Engine status 8 gives 2 and 18 gives 1; every other code, such as 6 (optimal), gives 0.
    case kEngineInfeasible: return kStatusInfeasible;
    case kEngineFeasible: return kStatusFeasible;
    default: return kStatusUnknown;
  }
}

// 1 when the model status is unknown, else 0; going through GetModelStatus, it also clears the
// error.
int ComputeIisResultLocal::GetComputeIisResult() { return GetModelStatus() == kStatusUnknown ? 1 : 0; }

bool ComputeIisResultLocal::GetMinimal() {
  clear_error();
  return run_info.iis_minimal;
}

int ComputeIisResultLocal::GetNumConstraints() {
  clear_error();
  return run_info.iis_constraint_count;
}

int ComputeIisResultLocal::GetNumBounds() {
  clear_error();
  return run_info.iis_bound_count;
}

double ComputeIisResultLocal::GetComputeIisTime() {
  clear_error();
  return run_info.iis_time;
}

void ComputeIisResultLocal::WriteIis(const char* file_name) {
  guarded(this, [&] {
    // A null file name is reported with the text "null" in the message.
    if (file_name == nullptr) throw_catalog_error(kIisWriteMessage, "null");
    // No log options: the writer reports nothing of its own.
    if (write_lp_file(VelquoraLogOptions{}, file_name, *iis_model) != 0) {
      throw_catalog_error(kIisWriteMessage, file_name);
    }
  });
}

}  // namespace velquora::cpp_impl

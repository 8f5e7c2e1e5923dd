#pragma once

// The result of an irreducible infeasible subsystem computation: the engine's
// run information and the subsystem as a model of its own, written as an LP
// file on request.

#include <memory>
#include <string>
#include <vector>

#include "core/error_info.h"
#include "solving/local_engine.h"
#include "velquora/model_record.h"
#include "velquora/solve_result.h"

namespace velquora::cpp_impl {

class ComputeIisResultLocal final : public ErrorInfoBase<IComputeIisResult> {
 public:
  // `iis_model`'s name ids are positions in `engine_names`; they are entered
  // into the process's names holder.
  ComputeIisResultLocal(const LocalRunInfo& run_info, std::shared_ptr<record::Model> iis_model,
                        const std::vector<std::string>& engine_names);

  void Release() override;
  int GetComputeIisResult() override;
  int GetModelStatus() override;
  bool GetMinimal() override;
  int GetNumConstraints() override;
  int GetNumBounds() override;
  double GetComputeIisTime() override;
  void WriteIis(const char* file_name) override;

  LocalRunInfo run_info;
  std::shared_ptr<record::Model> iis_model;
};

}  // namespace velquora::cpp_impl

#pragma once

// The result of a calculation on the calculation service: its state text,
// the numbers of its details reply and its solution by name, answered from
// what was downloaded; nothing is fetched again. Made by the remote solve,
// which hands over its data and the solved model, or rebuilt from a
// calculation id, without a model.

#include <memory>
#include <string>
#include <vector>

#include "cloud/service/remote_result_data.h"
#include "cloud/service/remote_status_words.h"
#include "solving/solution_result.h"

namespace velquora::cpp_impl {

class SolveResultRemote final : public SolutionResult<SolveResultRemote> {
 public:
  // Asks the service for the calculation's status and, when it is done,
  // downloads its result and details; failures are printed and leave the
  // data as far as it came. An empty id asks nothing. The names mapping file
  // (none when empty) turns the neutral names back into the model's.
  SolveResultRemote(const std::string& calc_uid, const std::string& name_mapping_file);
  // From the remote solve's data.
  SolveResultRemote(std::shared_ptr<ModelBuilder> model, const nimbarest::RemoteResultData& data);

  void Release() override;
  solve_result GetSolveResult() override;
  solution_status GetSolutionStatus() override;
  double GetRelativeGap() override;
  int GetIterationsCount() override;
  std::int64_t GetProcessedNodesCount() override;
  double GetObjectiveFunctionValue() override;
  double GetBestBoundValue() override;
  double GetSolveTime() override;

  // Turns the solution's neutral names back into the model's through the
  // names-mapping file (none when empty). A file that cannot be read, with
  // values to map, is printed and becomes the result's failure: its error
  // now and the answer of GetSolveResult and of look-ups by model name.
  void map_names(const std::string& name_mapping_file);

  // Each result holds its own copy of the two word tables.
  void RemoteSolveStatusMap();

  const UniversalSolution& held_solution() const { return data.solution; }
  // A remote solution always comes by name.
  const std::vector<double>* ready_array(ResultArray) const { return nullptr; }

  nimbarest::WordCodes status_words;
  nimbarest::WordCodes state_words;
  nimbarest::RemoteResultData data;

 private:
  void download(const std::string& calc_uid);
  double cleared_detail(const char* key);
};

}  // namespace velquora::cpp_impl

#include "solving/solve_result_remote.h"

#include <exception>

#include "cloud/remote_error.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/client.h"
#include "cloud/service/result_download.h"
#include "cloud/service/service_requests.h"
#include "cloud/session_log.h"
#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "files/names/names_mapping.h"

namespace velquora::cpp_impl {

namespace {

// Seconds each request of a rebuilt result may take.
constexpr std::int32_t kRequestTimeout = 60;

}  // namespace

SolveResultRemote::SolveResultRemote(const std::string& calc_uid, const std::string& name_mapping_file)
    : SolutionResult(nullptr) {
  data.solution.write_zeroes = true;
  RemoteSolveStatusMap();
  if (calc_uid.empty()) return;
  nimbarest::Client client(nimbarest::settings_for_calculation_id());
  download(calc_uid);
  map_names(name_mapping_file);
}

SolveResultRemote::SolveResultRemote(std::shared_ptr<ModelBuilder> model,
                                     const nimbarest::RemoteResultData& remote_data)
    : SolutionResult(std::move(model)), data(remote_data) {
  RemoteSolveStatusMap();
}

void SolveResultRemote::download(const std::string& calc_uid) {
  try {
    nimbarest::CalculationStatus status;
    status.parse(nimbarest::get_with_retries(calc_uid, "status", kRequestTimeout));
    data.state_text = status.state_text();
    if (status.code != nimbarest::kStateDone) {
      session_log_catalog_message(kNotFinishedMessage);
      session_log_catalog_message(kCurrentStatusMessage);
      session_log_write_service_text(data.state_text + "\n");
      return;
    }
    nimbarest::download_result(data, calc_uid, kRequestTimeout);
  } catch (const std::exception& e) {
    report_remote_error(e.what(), data.state_text);
  }
}

void SolveResultRemote::map_names(const std::string& name_mapping_file) {
  const UniversalSolution& solution = data.solution;
  if (solution.value_map().empty() && solution.dual_map().empty() && solution.reduced_cost_map().empty()) return;
  if (apply_names_mapping(name_mapping_file, data.solution)) return;
  names_failure = format_string(MessageCatalog::get_message(kUnreadableFileMessage), name_mapping_file.c_str());
  session_log_write(MessageCatalog::get_message(kRemoteErrorPrefixMessage) + names_failure + "\n");
  set_error(-1, names_failure);
}

void SolveResultRemote::RemoteSolveStatusMap() {
  status_words = nimbarest::solution_status_words();
  state_words = nimbarest::remote_state_words();
}

void SolveResultRemote::Release() { delete this; }

solution_status SolveResultRemote::GetSolutionStatus() {
  clear_error();
  return static_cast<solution_status>(nimbarest::solution_status_code(status_words, data.solution_status_word));
}

solve_result SolveResultRemote::GetSolveResult() {
  if (GetSolutionStatus() == imprecise) return fail;
  if (!names_failure.empty()) {
    set_error(-1, names_failure);
    return fail;
  }
  return static_cast<solve_result>(nimbarest::remote_state_code(state_words, data.state_text));
}

double SolveResultRemote::cleared_detail(const char* key) {
  clear_error();
  return data.detail(key);
}

double SolveResultRemote::GetRelativeGap() { return cleared_detail("relative_gap"); }
double SolveResultRemote::GetObjectiveFunctionValue() { return cleared_detail("objective"); }
double SolveResultRemote::GetBestBoundValue() { return cleared_detail("best_bound"); }
double SolveResultRemote::GetSolveTime() { return cleared_detail("solve_time"); }

int SolveResultRemote::GetIterationsCount() {
  clear_error();
  return data.iterations_count();
}

std::int64_t SolveResultRemote::GetProcessedNodesCount() {
  clear_error();
  return data.processed_nodes_count();
}

}  // namespace velquora::cpp_impl

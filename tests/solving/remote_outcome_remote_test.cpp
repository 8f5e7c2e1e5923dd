// What a remote solve leaves and reports beyond its values: a names-mapping
// file that cannot be read back, a log that fails at the end of a finished
// calculation, the neutral upload under a mapping, and the session log file.

#include <fcntl.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/solving/remote_events.h"
#include "tests/support/catalog_text.h"
#include "velquora/c/solve_result.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;
using velquora_test::file_text;

struct Solved {
  Owned<ISolveResult> result;
  std::string printed;
};

class RemoteOutcomeTest : public RemoteEventTest {
 protected:
  Solved solve(IModel& model, const std::string& mapping = "") {
    ::testing::internal::CaptureStdout();
    ISolveResult* result = model.SolveRemote(mapping.c_str());
    return {own(result), ::testing::internal::GetCapturedStdout()};
  }

  // Solves on a thread while the stand-in holds the calculation queued; once
  // its first status request is in, `meanwhile` runs and the calculation is
  // let go.
  Solved solve_holding(IModel& model, const std::string& mapping, const std::function<void()>& meanwhile) {
    Solved solved;
    std::thread solver([&] { solved = solve(model, mapping); });
    EXPECT_TRUE(wait_for_requests("GET", "/status"));
    meanwhile();
    std::ofstream release(release_file());
    solver.join();
    return solved;
  }

  std::string release_file() { return folder() + "/release"; }
  std::string holding_scenario() { return nlohmann::json{{"queued_until_file", release_file()}}.dump(); }
};

// A mapping file gone by the time the values come back: the result says so
// and names the file; the values answer under the neutral names only.
TEST_F(RemoteOutcomeTest, MappingFileRemovedDuringTheWaitFailsTheResult) {
  start_stand_in(holding_scenario());
  Owned<IModel> model = plan();
  const std::string mapping = folder() + "/names.txt";
  Solved solved = solve_holding(*model, mapping, [&] { fs::remove(mapping); });
  ISolveResult& result = *solved.result;
  const std::string failure = catalog(117, mapping.c_str());
  EXPECT_EQ(result.GetErrorCode(), -1);
  EXPECT_EQ(result.GetErrorText(), failure);
  EXPECT_NE(solved.printed.find(catalog(170) + failure + "\n"), std::string::npos) << solved.printed;
  EXPECT_EQ(result.GetSolveResult(), fail);
  EXPECT_EQ(result.GetErrorText(), failure);
  EXPECT_EQ(result.GetVariableValueByName("y"), 0.0);
  EXPECT_EQ(result.GetErrorText(), failure);
  EXPECT_DOUBLE_EQ(result.GetVariableValueByName("x1"), 1.5);  // y's neutral name
  EXPECT_EQ(result.GetErrorCode(), 0);
  std::size_t count = 0;
  EXPECT_EQ(dynamic_cast<ISolveResultEx&>(result).GetValuesArray(&count), nullptr);
  EXPECT_EQ(result.GetErrorCode(), -1);
}

// The same for a result fetched by id with a mapping file that is missing.
TEST_F(RemoteOutcomeTest, MissingMappingFileFailsAResultById) {
  nlohmann::json rules = nlohmann::json::array();
  const auto reply = [&](const std::string& suffix, const std::string& body) {
    rules.push_back({{"method", "GET"},
                     {"path", "/api/v1/calculations/c1/" + suffix},
                     {"action", "status"},
                     {"status", 200},
                     {"body", body}});
  };
  reply("status", R"({"status": "done", "log_full": true})");
  reply("result", "# Columns 1\nx0 1.25\n");
  reply("details", R"({"relative_gap": 0, "objective": 1.25, "best_bound": 1.25, "processed_nodes": 0,
                      "iterations": 1, "solve_time": 0.1, "solution_status_v2": "optimal"})");
  start_stand_in(nlohmann::json{{"rules", rules}}.dump());
  const std::string mapping = folder() + "/missing.txt";
  ::testing::internal::CaptureStdout();
  VelquoraSolveResult* result = SolveResult_Create("c1", mapping.c_str());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string failure = catalog(117, mapping.c_str());
  EXPECT_EQ(SolveResult_GetErrorCode(result), -1);
  EXPECT_EQ(SolveResult_GetErrorText(result), failure);
  EXPECT_NE(printed.find(catalog(170) + failure + "\n"), std::string::npos) << printed;
  EXPECT_EQ(SolveResult_GetSolveResult(result), fail);
  EXPECT_EQ(SolveResult_GetVariableValueByName(result, "plant_x"), 0.0);
  EXPECT_EQ(SolveResult_GetErrorCode(result), -1);
  EXPECT_EQ(SolveResult_GetVariableValueByName(result, "x0"), 1.25);
  EXPECT_EQ(SolveResult_GetErrorCode(result), 0);
  SolveResult_Release(result);
}

// A finished calculation whose last log read fails: a warning, and the
// result is downloaded all the same.
TEST_F(RemoteOutcomeTest, FailedLastLogReadOnlyWarns) {
  start_stand_in(R"({"rules": [{"method": "GET", "suffix": "/log", "state": "done", "action": "status",
                     "status": 500}]})");
  Owned<IModel> model = plan();
  Solved solved = solve(*model);
  EXPECT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
  EXPECT_DOUBLE_EQ(solved.result->GetVariableValueByName("y"), 1.5);
  EXPECT_NE(solved.printed.find(catalog(71) + catalog(399, "Http result : 500")), std::string::npos) << solved.printed;
  EXPECT_EQ(solved.printed.find(catalog(166)), std::string::npos) << solved.printed;
}

// Under a mapping the service sees no name of the user's: not in the file
// name, not in the NAME line, nowhere in what was uploaded.
TEST_F(RemoteOutcomeTest, MappingUploadsUnderANeutralName) {
  start_stand_in();
  struct Case {
    const char* model_name;
    const char* file_name;
  };
  for (const Case& c : {Case{"SecretPlant_Q3", "model.mps"}, Case{"SecretPlant.LP", "model.lp"}}) {
    SCOPED_TRACE(c.model_name);
    Owned<IModel> model = plan(c.model_name);
    model->AddMipStartValueByName("x", 3.0);
    ::testing::internal::CaptureStdout();
    model->SolveRemoteAsync((folder() + "/names.txt").c_str());
    ::testing::internal::GetCapturedStdout();
    const fs::path calculation = fs::path(folder()) / "service" / model->GetCalcUID();
    std::vector<std::string> uploaded;
    for (const auto& file : fs::directory_iterator(calculation)) {
      // The stand-in may have started solving: its solution file is no upload.
      if (file.path().filename() == "solution.txt") continue;
      uploaded.push_back(file.path().filename());
      EXPECT_EQ(file_text(file.path()).find("SecretPlant"), std::string::npos) << file.path();
    }
    std::sort(uploaded.begin(), uploaded.end());
    EXPECT_EQ(uploaded, (std::vector<std::string>{c.file_name, "start.sol"}));
    if (std::string(c.file_name) == "model.mps") {
      EXPECT_EQ(file_text(calculation / c.file_name).rfind("NAME        model\n", 0), 0u);
    }
  }
  for (const auto& entry : journal()) {
    if (!entry.contains("body_file")) continue;
    EXPECT_EQ(file_text(entry["body_file"]).find("SecretPlant"), std::string::npos) << entry["target"];
  }
}

// The descriptors open on a file.
std::vector<int> descriptors_of(const fs::path& path) {
  std::vector<int> found;
  for (const auto& entry : fs::directory_iterator("/proc/self/fd")) {
    std::error_code error;
    if (fs::read_symlink(entry.path(), error) == path && !error) found.push_back(std::stoi(entry.path().filename()));
  }
  return found;
}

// The session log file is not handed to child processes while the operation
// runs, and is closed once it ends.
TEST_F(RemoteOutcomeTest, SessionLogFileIsClosedAfterTheOperation) {
  start_stand_in(holding_scenario());
  const std::string log = folder() + "/remote.log";
  {
    Owned<IModel> model = plan();
    model->SetLogFile(log.c_str());
    const fs::path log_path = fs::canonical(log);
    std::size_t open_during = 0;
    Solved solved = solve_holding(*model, "", [&] {
      for (int fd : descriptors_of(log_path)) {
        ++open_during;
        EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0) << fd;
      }
    });
    EXPECT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
    EXPECT_EQ(open_during, 2u);  // the model's log and the session's
  }
  EXPECT_TRUE(descriptors_of(fs::canonical(log)).empty());
  EXPECT_NE(file_text(log).find("Запуск Nimbarest"), std::string::npos);
}

}  // namespace
}  // namespace velquora::test

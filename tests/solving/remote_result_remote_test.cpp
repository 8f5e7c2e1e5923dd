// Results rebuilt from a calculation id against the stand-in of the service:
// a real calculation read back (values, duals, reduced costs, names mapped
// back, the solution file), then each way the service can answer or fail,
// with what is printed and the state the result is left in.

#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <limits>
#include <memory>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/service/calculation_status.h"
#include "cloud/service/client.h"
#include "cloud/service/client_state.h"
#include "cloud/service/service_requests.h"
#include "tests/cloud/stand_in_fixture.h"
#include "tests/support/catalog_text.h"
#include "velquora/c/solve_result.h"
#include "velquora/factories.h"
#include "velquora/solve_result.h"

namespace velquora::test {
namespace {

using velquora_test::file_text;
using velquora_test::has_journal_header;
// The text written out as plan.mps for the real calculation that solved_calculation runs.
constexpr const char* kModel = velquora_test::kSmallModel;

// The deleter calls Release, so each result is given back when a test's Rebuilt leaves scope.
// printed holds stdout from the creation alone.
struct Rebuilt {
  std::unique_ptr<ISolveResult, void (*)(ISolveResult*)> result;
  std::string printed;
};

class RemoteResultRemoteTest : public velquora_test::StandInTest {
 protected:
  // The client state is shared by every test. Closing the session log, restoring console output,
  // clearing calc_uid (which solved_calculation reads) and removing the proxy variable keep one
  // test's state out of the next.
  void TearDown() override {
    nimbarest::client_state().log_stream.close();
    nimbarest::client_state().console_output = true;
    nimbarest::client_state().calc_uid.clear();
    unsetenv("VELQUORA_HTTP_PROXY");
    velquora_test::StandInTest::TearDown();
  }

  // The result of CreateSolveResult and what it printed.
  Rebuilt rebuild(const std::string& uid, const std::string& mapping = "") {
    ::testing::internal::CaptureStdout();
    // Only the creation runs inside the capture, so printed is exactly what building the result
    // wrote.
    ISolveResult* result = CreateSolveResult(uid.c_str(), mapping.c_str());
    return {{result, [](ISolveResult* r) { r->Release(); }}, ::testing::internal::GetCapturedStdout()};
  }

  // Runs kModel through the service to its end; returns the calculation id.
  std::string solved_calculation() {
    {
      // Console logging is switched off for this run, which starts from the default calculation
      // settings.
      velquora::cpp_impl::CalculationSettings settings = cpp_impl::default_calculation_settings();
      settings.bool_settings["log_to_console"] = false;
      auto model = std::make_unique<cpp_impl::TemporaryPath>("plan.mps", "", folder(), true, false);
      std::ofstream(model->path()) << kModel;
      // The client lives in an inner scope and is gone before the id is read: init_calculation
      // leaves the id in the shared client state.
      nimbarest::Client client(std::move(model), settings, nullptr);
      client.init_calculation();
    }
    const std::string uid = nimbarest::client_state().calc_uid;
    nimbarest::CalculationStatus status;
    // Polls every 50 ms, at most 600 times (about 30 s of sleeping), and stops early once the
    // state is done or error.
    for (int i = 0; i < 600 && status.code != nimbarest::kStateDone && status.code != nimbarest::kStateError; ++i) {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      status.parse(nimbarest::get_with_retries(uid, "status", 10));
    }
    // An error state or a loop that ran out fails the test, but the id is still returned to the
    // caller.
    EXPECT_EQ(status.state_text(), "done");
    return uid;
  }

  // A stand-in that answers the status of calculation "c1" with `status`
  // and, when given, its details with `details` and its result with a
  // two-value solution.
  void script(const std::string& status, const std::string& details = "") {
    // Each rule answers a GET on one path of calculation "c1" with a fixed code and body.
    nlohmann::json rules = nlohmann::json::array();
    const auto rule = [&](const std::string& suffix, int code, const std::string& body) {
      rules.push_back({{"method", "GET"},
                       {"path", "/api/v1/calculations/c1/" + suffix},
                       {"action", "status"},
                       {"status", code},
                       {"body", body}});
    };
    rule("status", 200, status);
    // The result body gives x as 1.25 and y as 0; the value checks in the tests read these back.
    rule("result", 200, "# Columns 2\nx 1.25\ny 0\n");
    // Without details, no rule covers the details path.
    if (!details.empty()) rule("details", 200, details);
    start_stand_in(nlohmann::json{{"rules", rules}}.dump());
  }
};

TEST_F(RemoteResultRemoteTest, ACalculationReadBackByItsId) {
  start_stand_in();
  const std::string uid = solved_calculation();
  // Journal size before the rebuild, so only the requests the rebuild makes are compared below.
  const std::size_t before = journal().size();
  // The service saw "y" where the model says "model_y"; "x" is not listed.
  const std::string mapping = folder() + "/names.map";
  // The mapping line gives the model's name first and the service's name second.
  std::ofstream(mapping) << "model_y y\n";

  Rebuilt rebuilt = rebuild(uid, mapping);
  ISolveResult& result = *rebuilt.result;
  // On success, the address line is the only thing printed.
  EXPECT_EQ(rebuilt.printed, "Set test server address to " + service_address() + "\n");
  EXPECT_EQ(result.GetSolveResult(), success);
  EXPECT_EQ(result.GetSolutionStatus(), optimal);
  EXPECT_DOUBLE_EQ(result.GetObjectiveFunctionValue(), 3.0);
  // The value reported under the service name y is found under model_y. Asked by y itself, the
  // next check gets 0.
  EXPECT_DOUBLE_EQ(result.GetVariableValueByName("model_y"), 1.5);
  EXPECT_EQ(result.GetVariableValueByName("y"), 0.0);
  EXPECT_EQ(result.GetVariableValueByName("x"), 0.0);
  EXPECT_DOUBLE_EQ(result.GetDualValueByName("c2"), 1.0);
  EXPECT_EQ(result.GetReducedCostByName("x"), 0.0);  // x = 0 sits on a degenerate vertex
  EXPECT_EQ(result.GetErrorCode(), 0);
  // Without a model there are no arrays.
  std::size_t count = 5;
  EXPECT_EQ(dynamic_cast<ISolveResultEx&>(result).GetValuesArray(&count), nullptr);
  EXPECT_EQ(count, 0u);

  // Status, result (behind a redirect followed without the key), details.
  const std::vector<nlohmann::json> all = journal();
  std::vector<std::string> targets;
  for (std::size_t i = before; i < all.size(); ++i) targets.push_back(all[i]["target"]);
  const std::string base = "/api/v1/calculations/" + uid + "/";
  // Four requests in this order: status, result, then the redirect target /results/<uid>, then
  // details.
  EXPECT_EQ(targets, (std::vector<std::string>{base + "status", base + "result", "/results/" + uid, base + "details"}));
  // The key goes with the status request but not with the redirected one two entries later.
  EXPECT_TRUE(has_journal_header(all[before], "X-API-KEY"));
  EXPECT_FALSE(has_journal_header(all[before + 2], "X-API-KEY"));

  // The solution file lists the zero values too.
  const std::string solution = folder() + "/read_back.sol";
  result.WriteSolution(solution.c_str());
  EXPECT_EQ(result.GetErrorCode(), 0);
  const std::string text = file_text(solution);
  // The surrounding newlines make each search match a whole line, so "x 0" cannot match inside
  // another name.
  EXPECT_NE(text.find("\nx 0\n"), std::string::npos) << text;
  EXPECT_NE(text.find("\nmodel_y 1.5\n"), std::string::npos) << text;
  EXPECT_NE(text.find("# Dual Solution"), std::string::npos) << text;
}

TEST_F(RemoteResultRemoteTest, AnUnfinishedCalculationOnlyPrintsItsState) {
  struct Case {
    std::string status;
    std::string state_text;
    solve_result code;
  };
  // Two unfinished states map to fail. The two error states print their minor code after the
  // state, and each maps to its own solve_result.
  const Case cases[] = {
      {R"({"status": "calculating"})", "calculating", fail},
      {R"({"status": "queued"})", "queued", fail},
      {R"({"status": "error", "minor": "CALCULATION_FAILED"})", "error: CALCULATION_FAILED", remote_fail},
      {R"({"status": "error", "minor": "TIME_AMOUNT_IS_OVER"})", "error: TIME_AMOUNT_IS_OVER",
       remote_time_amount_is_over},
  };
  for (const Case& c : cases) {
    script(c.status);
    const std::size_t before = journal().size();
    Rebuilt rebuilt = rebuild("c1");
    // The address line, two catalog texts, then the state text with its newline.
    const std::string expected =
        "Set test server address to " + service_address() + "\n" + catalog(179) + catalog(180) + c.state_text + "\n";
    EXPECT_EQ(rebuilt.printed, expected);
    EXPECT_EQ(rebuilt.result->GetSolveResult(), c.code) << c.state_text;
    EXPECT_EQ(rebuilt.result->GetVariableValueByName("x"), 0.0);
    // Only the status request is made; neither result nor details is fetched for an unfinished
    // calculation.
    EXPECT_EQ(journal().size(), before + 1) << c.state_text;  // the status alone
  }
}

TEST_F(RemoteResultRemoteTest, DetailsAsTheServiceSendsThem) {
  // The details come as the service may send them. "Infinity" and "-INFINITY" become the
  // infinities, null gives NaN for the objective, 4294967296 (2^32) fits the 64-bit count, 3.9
  // iterations reads as 3, and the string "12.5" reads as 12.5.
  script(R"({"status": "done", "log_full": true})",
         R"({"relative_gap": "Infinity", "objective": null, "best_bound": "-INFINITY",
             "processed_nodes": 4294967296, "iterations": 3.9, "solve_time": "12.5",
             "solution_status_v2": "feasible"})");
  Rebuilt rebuilt = rebuild("c1");
  ISolveResult& result = *rebuilt.result;
  EXPECT_EQ(result.GetSolveResult(), success);
  EXPECT_EQ(result.GetSolutionStatus(), feasible);
  EXPECT_EQ(result.GetRelativeGap(), std::numeric_limits<double>::infinity());
  EXPECT_TRUE(std::isnan(result.GetObjectiveFunctionValue()));
  EXPECT_EQ(result.GetBestBoundValue(), -std::numeric_limits<double>::infinity());
  EXPECT_EQ(result.GetProcessedNodesCount(), std::int64_t{4294967296});
  EXPECT_EQ(result.GetIterationsCount(), 3);
  EXPECT_EQ(result.GetSolveTime(), 12.5);
  EXPECT_EQ(result.GetVariableValueByName("x"), 1.25);
}

TEST_F(RemoteResultRemoteTest, AnImpreciseSolutionIsAFailure) {
  // An "imprecise" status fails the result, and values are withheld: x reads 0 although the result
  // body gives 1.25.
  script(R"({"status": "done"})",
         R"({"relative_gap": 0, "objective": 1, "best_bound": 1, "processed_nodes": 0, "iterations": 0,
             "solve_time": 0, "solution_status_v2": "imprecise"})");
  Rebuilt rebuilt = rebuild("c1");
  EXPECT_EQ(rebuilt.result->GetSolveResult(), fail);
  EXPECT_EQ(rebuilt.result->GetVariableValueByName("x"), 0.0);
  EXPECT_EQ(std::string(rebuilt.result->GetErrorText()), catalog(518));
}

TEST_F(RemoteResultRemoteTest, FailuresArePrintedAndLeaveTheirState) {
  struct Case {
    std::string name;
    std::string scenario;
    bool with_key;
    std::string uid;
    std::string printed;  // after the address line
    solve_result code;
    std::size_t requests;
  };
  // A status rule answering "done", shared by the two cases that fail after it.
  const std::string done = R"({"method": "GET", "path": "/api/v1/calculations/c1/status", "action": "status",
                               "status": 200, "body": "{\"status\": \"done\"}"})";
  // requests is the number of journal entries the rebuild adds. The missing key and the "../c1" id
  // fail with none, so nothing is sent for them.
  const Case cases[] = {
      {"key refused", R"({"api_key": "other"})", true, "c1", catalog(168), remote_invalid_api_key, 3},
      {"no key", "{}", false, "c1", catalog(169), remote_api_key_not_set, 0},
      {"result fails after done",
       R"({"rules": [)" + done +
           R"(, {"method": "GET", "path": "/api/v1/calculations/c1/result", "action": "status", "status": 500}]})",
       true, "c1", catalog(170) + "Http result : 500\n", fail, 4},
      {"details unreadable after done",
       R"({"rules": [)" + done +
           R"(, {"method": "GET", "path": "/api/v1/calculations/c1/result", "action": "status", "status": 200,
                 "body": "x 1\n"},
                {"method": "GET", "path": "/api/v1/calculations/c1/details", "action": "status", "status": 200,
                 "body": "{\"relative_gap\": 0}"}]})",
       true, "c1", "", fail, 3},
      {"an id that cannot be used", "{}", true, "../c1", "", fail, 0},
  };
  for (const Case& c : cases) {
    start_stand_in(c.scenario);
    if (!c.with_key) unsetenv("X_API_KEY");
    const std::size_t before = journal().size();
    Rebuilt rebuilt = rebuild(c.uid);
    const std::string address_line = "Set test server address to " + service_address() + "\n";
    // ASSERT ends the case here, because everything after it is compared with this line stripped
    // off.
    ASSERT_EQ(rebuilt.printed.substr(0, address_line.size()), address_line) << c.name;
    const std::string printed = rebuilt.printed.substr(address_line.size());
    // An empty expected text checks only the failure prefix, since the rest comes from the reader
    // or the id check.
    if (c.printed.empty()) {
      // Texts of the reader or of the id check, after the failure prefix.
      EXPECT_EQ(printed.substr(0, catalog(170).size()), catalog(170)) << c.name << ": " << printed;
    } else {
      EXPECT_EQ(printed, c.printed) << c.name;
    }
    EXPECT_EQ(rebuilt.result->GetSolveResult(), c.code) << c.name;
    // In every case the error code stays 0: the failure shows in GetSolveResult and in the printed
    // text.
    EXPECT_EQ(rebuilt.result->GetErrorCode(), 0) << c.name;
    EXPECT_EQ(journal().size() - before, c.requests) << c.name;
  }
}

// The proxy address comes from the environment variable alone; TearDown removes it afterwards.
TEST_F(RemoteResultRemoteTest, TheProxyFromTheEnvironmentCarriesTheRequests) {
  script(R"({"status": "calculating"})");
  start_proxy();
  setenv("VELQUORA_HTTP_PROXY", proxy_address().c_str(), 1);
  Rebuilt rebuilt = rebuild("c1");
  EXPECT_EQ(rebuilt.result->GetSolveResult(), fail);
  EXPECT_EQ(journal().size(), 1u);
  EXPECT_FALSE(proxy_journal().empty());
}

TEST_F(RemoteResultRemoteTest, TheCFormRebuildsTheSame) {
  script(R"({"status": "error", "minor": "SOLVER_POD_FAILED"})");
  ::testing::internal::CaptureStdout();
  // The C form with an empty mapping goes through the same rebuild, with its printing captured and
  // dropped.
  VelquoraSolveResult* result = SolveResult_Create("c1", "");
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(result, nullptr);
  // The raw integer the C form returns for this error state.
  EXPECT_EQ(SolveResult_GetSolveResult(result), 6);
  SolveResult_Release(result);
}

}  // namespace
}  // namespace velquora::test

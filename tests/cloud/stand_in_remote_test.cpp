// The stand-in speaks the service's protocol: these tests walk a calculation
// through it with the library's own transport, upload and solution reader.

#include <chrono>
#include <fstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/service/client_state.h"
#include "cloud/transport/https_transport.h"
#include "cloud/transport/multipart_upload.h"
#include "files/solution_file.h"
#include "tests/cloud/recording_reporter.h"
#include "tests/cloud/stand_in_fixture.h"

namespace nimbarest {
namespace {

using velquora::cpp_impl::TemporaryPath;

using velquora_test::RecordingReporter;

using velquora_test::has_journal_header;

// min x + 2y  s.t.  c1: x + y <= 10,  c2: x + 2y >= 3 (y integer in the MIP).
std::string model_text(bool integer) {
  std::string text = "NAME          T\nROWS\n N  obj\n L  c1\n G  c2\nCOLUMNS\n";
  text += "    x         obj       1.0          c1        1.0\n    x         c2        1.0\n";
  // INTORG and INTEND markers make the columns between them integer, which here is y alone.
  if (integer) text += "    MARKER                 'MARKER'                 'INTORG'\n";
  text += "    y         obj       2.0          c1        1.0\n    y         c2        2.0\n";
  if (integer) text += "    MARKER                 'MARKER'                 'INTEND'\n";
  text += "RHS\n    rhs       c1        10.0         c2        3.0\nENDATA\n";
  return text;
}

class StandIn : public velquora_test::StandInTest {
 protected:
  // start stores the upload address and form fields in the process-wide client state, so they are
  // cleared before the base TearDown stops the helpers.
  void TearDown() override {
    client_state().upload_url.clear();
    client_state().upload_fields.clear();
    velquora_test::StandInTest::TearDown();
  }

  // Sends one HTTP/1.1 request with the test key. A given range becomes a Range header, and a POST
  // carries a JSON body naming a solver. Failures come back as exceptions from https_request, as
  // the last test shows.
  HttpsResponse call(http::verb method, const std::string& address, const std::string& range = "") {
    HttpsRequest request;
    request.message.method(method);
    request.message.version(11);
    request.message.set("X-API-KEY", kApiKey);
    if (!range.empty()) request.message.set(http::field::range, range);
    if (method == http::verb::post) request.message.body() = R"({"solver": "best"})";
    request.timeout = 10;
    return https_request(request, address, "");
  }

  // Requests a calculation and uploads the model; returns the id.
  std::string start(const std::string& model) {
    // The POST reply gives the calculation id, the upload address and the form fields. The
    // address, the fields and a 10-second remote_timeout are stored in the client state before
    // upload_file runs.
    const auto reply = nlohmann::json::parse(call(http::verb::post, service_address()).body());
    client_state().upload_url = reply["url"];
    for (const auto& [name, value] : reply["fields"].items()) client_state().upload_fields[name] = value;
    client_state().settings.int_settings["remote_timeout"] = 10;
    auto file = std::make_unique<TemporaryPath>("model.mps", "", folder(), true, false);
    std::ofstream(file->path()) << model;
    RecordingReporter reporter;
    // The reporter only takes the progress calls; what it recorded is not checked here.
    upload_file(std::move(file), true, nullptr, reporter);
    return reply["calc_uid"];
  }

  // Polls the status every 100 ms, at most 600 times, so for about a minute. A done calculation
  // counts as ended only once log_full is true, so a log fetched afterwards is complete. An empty
  // JSON value is returned after a recorded failure.
  nlohmann::json wait_for_end(const std::string& uid) {
    for (int i = 0; i < 600; ++i) {
      auto status = nlohmann::json::parse(call(http::verb::get, service_address() + uid + "/status").body());
      if (status["status"] == "error" || (status["status"] == "done" && status["log_full"] == true)) return status;
      std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    ADD_FAILURE() << "the calculation did not end";
    return {};
  }
};

TEST_F(StandIn, SolvesAnUploadedModelAndServesItsResult) {
  start_stand_in();
  struct Case {
    bool integer;
    double x, y, objective;
  };
  for (const Case& c : {Case{false, 0, 1.5, 3}, Case{true, 1, 1, 3}}) {
    const std::string uid = start(model_text(c.integer));
    EXPECT_EQ(wait_for_end(uid)["status"], "done");

    // The result lies behind a redirect that needs no key.
    const HttpsResponse redirect = call(http::verb::get, service_address() + uid + "/result");
    // The result address answers 302, and its Location is followed with a request that sets no
    // key.
    ASSERT_EQ(redirect.result_int(), 302u);
    HttpsRequest follow;
    follow.message.version(11);
    follow.timeout = 10;
    const std::string text = https_get(follow, std::string(redirect[http::field::location])).body();
    // The follow-up GET is the last journalled request, and it carried no X-API-KEY.
    EXPECT_FALSE(has_journal_header(journal().back(), "X-API-KEY"));
    velquora::cpp_impl::UniversalSolution solution;
    velquora::cpp_impl::read_solution_text(solution, text);
    EXPECT_DOUBLE_EQ(solution.values["x"], c.x);
    EXPECT_DOUBLE_EQ(solution.values["y"], c.y);
    EXPECT_TRUE(solution.has_dual_values);
    EXPECT_TRUE(solution.has_reduced_costs);
    EXPECT_EQ(solution.dual_values.size(), 2u);
    // Only the LP's dual for c2 is pinned, at 1.
    if (!c.integer) {
      EXPECT_DOUBLE_EQ(solution.dual_values["c2"], 1);
    }

    const auto details = nlohmann::json::parse(call(http::verb::get, service_address() + uid + "/details").body());
    EXPECT_EQ(details["solution_status_v2"], "optimal");
    EXPECT_DOUBLE_EQ(details["objective"].get<double>(), c.objective);
    for (const char* key : {"relative_gap", "best_bound", "processed_nodes", "iterations", "solve_time"}) {
      EXPECT_TRUE(details.contains(key)) << key;
    }

    // The log, whole and from a byte on.
    const std::string log = call(http::verb::get, service_address() + uid + "/log").body();
    ASSERT_GT(log.size(), 10u);
    // A Range of bytes=5- answers 206 with the log from its sixth byte on.
    const HttpsResponse tail = call(http::verb::get, service_address() + uid + "/log", "bytes=5-");
    EXPECT_EQ(tail.result_int(), 206u);
    EXPECT_EQ(tail.body(), log.substr(5));
  }
}

TEST_F(StandIn, StopsAQueuedCalculation) {
  // The scenario's queued_polls keeps the calculation queued, so the first status read finds it
  // queued and the PATCH reaches it there.
  start_stand_in(R"({"queued_polls": 20})");
  const std::string uid = start(model_text(false));
  EXPECT_EQ(nlohmann::json::parse(call(http::verb::get, service_address() + uid + "/status").body())["status"],
            "queued");
  // A PATCH on the calculation's own address stops it, after which it ends as error with minor
  // STOPPED.
  EXPECT_EQ(call(http::verb::patch, service_address() + uid).result_int(), 200u);
  const auto status = wait_for_end(uid);
  EXPECT_EQ(status["status"], "error");
  EXPECT_EQ(status["minor"], "STOPPED");
}

TEST_F(StandIn, RefusesAWrongKeyAndScriptsFailures) {
  // The rule answers the first GET of x/status with malformed JSON, once.
  start_stand_in(R"({"rules": [{"method": "GET", "path": "/api/v1/calculations/x/status", "times": 1,
                                "action": "malformed_json"}]})");
  HttpsRequest request;
  request.message.method(http::verb::post);
  request.message.version(11);
  request.message.set("X-API-KEY", "wrong");
  request.message.body() = "{}";
  request.timeout = 10;
  try {
    // A wrong key on the POST makes https_request throw with the text invalid_api_key.
    https_request(request, service_address(), "");
    ADD_FAILURE() << "a wrong key was taken";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "invalid_api_key");
  }
  // The rule acts once, then the stand-in answers as the service would.
  const std::string broken = call(http::verb::get, service_address() + "x/status").body();
  EXPECT_FALSE(nlohmann::json::accept(broken));
  try {
    // Past the rule, the unknown calculation x gets the service's 404, thrown as a runtime_error.
    call(http::verb::get, service_address() + "x/status");
    ADD_FAILURE() << "an unknown calculation was answered";
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Http result : 404");
  }
}

}  // namespace
}  // namespace nimbarest

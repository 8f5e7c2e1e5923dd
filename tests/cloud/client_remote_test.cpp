// The calculation-service client against the stand-in: the calculation
// request with its retries and uploads, the requests that address a
// calculation, the log read piece by piece, the redirect rule and the stop.

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/service/calculation_log.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/client.h"
#include "cloud/service/client_state.h"
#include "cloud/service/remote_result_data.h"
#include "cloud/service/result_download.h"
#include "cloud/service/service_requests.h"
#include "cloud/transport/reply_error.h"
#include "core/catalog_ids.h"
#include "core/format.h"
#include "core/message_catalog.h"
#include "tests/cloud/stand_in_fixture.h"

namespace nimbarest {
namespace {

using velquora::cpp_impl::CalculationSettings;
using velquora::cpp_impl::TemporaryPath;

using velquora::cpp_impl::MessageCatalog;
using velquora_test::file_text;
using velquora_test::has_journal_header;
using velquora_test::journal_header;
constexpr const char* kModel = velquora_test::kSmallModel;

std::string message(int index) { return MessageCatalog::get_message(index); }

class ClientRemoteTest : public velquora_test::StandInTest {
 protected:
  void TearDown() override {
    client_state().log_stream.close();
    client_state().console_output = true;
    client_state().calc_uid.clear();
    velquora_test::StandInTest::TearDown();
  }

  std::string log_file() { return folder() + "/client.log"; }

  CalculationSettings settings() {
    CalculationSettings settings = velquora::cpp_impl::default_calculation_settings();
    settings.string_settings["log_file"] = log_file();
    settings.bool_settings["log_to_console"] = false;
    settings.int_settings["remote_timeout"] = 10;
    return settings;
  }

  std::unique_ptr<TemporaryPath> file(const std::string& name, const std::string& text) {
    auto holder = std::make_unique<TemporaryPath>(name, "", folder(), true, false);
    std::ofstream(holder->path()) << text;
    return holder;
  }

  std::vector<nlohmann::json> requests(const std::string& method, const std::string& target_prefix) {
    std::vector<nlohmann::json> found;
    for (const auto& entry : journal()) {
      if (entry["method"] == method && entry["target"].get<std::string>().rfind(target_prefix, 0) == 0) {
        found.push_back(entry);
      }
    }
    return found;
  }

  std::vector<nlohmann::json> posts() { return requests("POST", "/api/v1/calculations/"); }

  // Starts a calculation of kModel with a start file; returns its id.
  std::string start_calculation() {
    Client client(file("plan.mps", kModel), settings(), file("start.sol", "x 1\n"));
    client.init_calculation();
    return client_state().calc_uid;
  }

  CalculationStatus wait_for_end(const std::string& uid, std::string& log) {
    CalculationStatus status;
    std::uint64_t length = 0;
    for (int i = 0; i < 600; ++i) {
      status.parse(get_with_retries(uid, "status", 10));
      log += read_new_log_part(length);
      if (status.code == kStateError || (status.code == kStateDone && status.log_full)) break;
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    log += read_new_log_part(length);
    return status;
  }

  // The failure a calculation request for kModel ends in; null for none.
  std::exception_ptr init_failure() {
    try {
      Client client(file("plan.mps", kModel), settings(), nullptr);
      client.init_calculation();
    } catch (...) {
      return std::current_exception();
    }
    return nullptr;
  }
};

TEST_F(ClientRemoteTest, WalksACalculationThroughTheService) {
  start_stand_in();
  std::ofstream(log_file()) << "model log\n";
  const std::string uid = start_calculation();
  ASSERT_FALSE(uid.empty());

  const auto post = posts().at(0);
  EXPECT_EQ(journal_header(post, "X-API-KEY"), kApiKey);
  EXPECT_EQ(journal_header(post, "Content-Type"), "application/json");
  const auto body = nlohmann::json::parse(post["body"].get<std::string>());
  EXPECT_EQ(body["remote_solver_address"], service_address());
  EXPECT_EQ(body["http_proxy"], "");
  EXPECT_EQ(body["remote_timeout"], 10);
  const auto uploads = requests("POST", "/upload/");
  ASSERT_EQ(uploads.size(), 2u);
  EXPECT_FALSE(has_journal_header(uploads[0], "X-API-KEY"));
  EXPECT_NE(file_text(uploads[0]["body_file"]).find("filename=\"start.sol\""), std::string::npos);
  EXPECT_NE(file_text(uploads[1]["body_file"]).find("filename=\"plan.mps.gz\""), std::string::npos);
  EXPECT_FALSE(std::filesystem::exists(folder() + "/plan.mps"));
  EXPECT_FALSE(std::filesystem::exists(folder() + "/start.sol"));

  std::string log;
  const CalculationStatus status = wait_for_end(uid, log);
  EXPECT_EQ(status.state_text(), "done");
  EXPECT_EQ(log, get_calculation_log(uid, 0, 60));
  EXPECT_GT(log.size(), 10u);
  const auto log_requests = requests("GET", "/api/v1/calculations/" + uid + "/log");
  EXPECT_FALSE(has_journal_header(log_requests.at(0), "Range"));
  ASSERT_GE(log_requests.size(), 3u);  // the last one read the whole log
  EXPECT_EQ(journal_header(log_requests[log_requests.size() - 2], "Range"),
            "bytes=" + std::to_string(log.size() - 1) + "-");

  nimbarest::RemoteResultData data;
  data.state_text = status.state_text();
  download_result(data, uid, 60);
  EXPECT_EQ(data.state_text, "done");
  EXPECT_DOUBLE_EQ(data.solution.values["y"], 1.5);
  EXPECT_DOUBLE_EQ(data.detail("objective"), 3.0);
  EXPECT_EQ(data.solution_status_word, "optimal");
  const auto result_reads = requests("GET", "/results/" + uid);
  ASSERT_EQ(result_reads.size(), 1u);
  EXPECT_FALSE(has_journal_header(result_reads[0], "X-API-KEY"));

  const std::string printed = file_text(log_file());
  const std::string expected_start = "model log\nSet test server address to " + service_address() + "\n" +
                                     message(velquora::cpp_impl::kRequestSucceededMessage) + "UID: " + uid + "\n" +
                                     message(velquora::cpp_impl::kUploadStartMessage);
  EXPECT_EQ(printed.substr(0, expected_start.size()), expected_start);
  for (int label : {173, 174, 175, 176}) {
    EXPECT_NE(printed.find("\r" + message(label) + " : 100.00 %    \n"), std::string::npos) << label;
  }
}

TEST_F(ClientRemoteTest, AFailedDownloadAfterDoneLeavesTheResultFailed) {
  start_stand_in(R"({"rules": [{"method": "GET", "path": "/api/v1/calculations/d1/result", "action": "status",
                                "status": 200, "body": "# Columns 1\nx 2\n"},
                               {"method": "GET", "path": "/api/v1/calculations/d1/details", "action": "status",
                                "status": 200, "body": "{\"relative_gap\": 0}"},
                               {"method": "GET", "path": "/api/v1/calculations/d2/result", "action": "drop"}]})");
  const Client client(settings());
  for (const char* uid : {"d1", "d2"}) {
    nimbarest::RemoteResultData data;
    data.state_text = "done";
    EXPECT_ANY_THROW(download_result(data, uid, 10)) << uid;
    EXPECT_EQ(data.state_text, "") << uid;
  }
}

TEST_F(ClientRemoteTest, AClientForAnIdGoesThroughTheEnvironmentsProxy) {
  start_stand_in(R"({"rules": [{"method": "GET", "path": "/api/v1/calculations/p1/status", "action": "status",
                                "status": 200, "body": "{\"status\": \"queued\"}"}]})");
  start_proxy();
  setenv("VELQUORA_HTTP_PROXY", proxy_address().c_str(), 1);
  const Client client(settings_for_calculation_id());
  unsetenv("VELQUORA_HTTP_PROXY");
  EXPECT_EQ(get_with_retries("p1", "status", 10), R"({"status": "queued"})");
  ASSERT_EQ(proxy_journal().size(), 1u);
  EXPECT_EQ(proxy_journal()[0]["request"], "CONNECT 127.0.0.1:" + std::to_string(port()) + " HTTP/1.1");
}

TEST_F(ClientRemoteTest, StopsACalculation) {
  start_stand_in(R"({"queued_polls": 20})");
  const std::string uid = start_calculation();
  reset_stop_signals();
  on_stop_signal(SIGINT);
  on_stop_signal(SIGQUIT);
  EXPECT_EQ(stop_signals_received(), 2);
  EXPECT_EQ(first_stop_signal_received(), SIGINT);
  {
    // The stop runs inside a remote operation's wait, whose client holds the
    // operation's lock and log file: it must not wait for the lock.
    const Client operation(settings());
    client_state().calc_uid = uid;
    cancel_calculation();
  }
  const auto stops = requests("PATCH", "/api/v1/calculations/" + uid);
  ASSERT_EQ(stops.size(), 1u);
  EXPECT_EQ(stops[0]["target"], "/api/v1/calculations/" + uid);
  EXPECT_EQ(journal_header(stops[0], "X-API-KEY"), kApiKey);
  std::string log;
  EXPECT_EQ(wait_for_end(uid, log).state_text(), "error: STOPPED");
  EXPECT_NE(file_text(log_file()).find(message(velquora::cpp_impl::kCancelCalculationMessage)), std::string::npos);
  reset_stop_signals();
  EXPECT_EQ(stop_signals_received(), 0);
  EXPECT_EQ(first_stop_signal_received(), 0);
}

struct RetryCase {
  const char* name;
  const char* rules;
  std::size_t posts;
  bool succeeds;
};

void PrintTo(const RetryCase& c, std::ostream* out) { *out << c.name; }

class CalculationRequestRetries : public ClientRemoteTest, public ::testing::WithParamInterface<RetryCase> {};

TEST_P(CalculationRequestRetries, OnlyWhatCannotHaveReachedTheServiceIsSentAgain) {
  start_stand_in(std::string(R"({"rules": )") + GetParam().rules + "}");
  CalculationSettings quick = settings();
  quick.int_settings["remote_timeout"] = 2;
  Client client(file("plan.mps", kModel), quick, nullptr);
  bool succeeded = true;
  try {
    client.init_calculation();
  } catch (const boost::system::system_error&) {
    succeeded = false;
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Http result : 503");
    succeeded = false;
  }
  EXPECT_EQ(succeeded, GetParam().succeeds);
  EXPECT_EQ(posts().size(), GetParam().posts);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CalculationRequestRetries,
    ::testing::Values(
        RetryCase{"EmptyReply", R"([{"method": "POST", "path": "/api/v1/", "action": "status", "status": 200}])", 1,
                  false},
        RetryCase{"DroppedAfterTheRequest", R"([{"method": "POST", "path": "/api/v1/", "action": "drop"}])", 1, false},
        RetryCase{"NeverAnswered", R"([{"method": "POST", "path": "/api/v1/", "action": "silent"}])", 1, false},
        RetryCase{"ServiceError", R"([{"method": "POST", "path": "/api/v1/", "action": "status", "status": 503}])", 1,
                  false}),
    [](const ::testing::TestParamInfo<RetryCase>& info) { return info.param.name; });

// Whether the failure is an Error; its text into `text`.
template <class Error>
bool failure_is(const std::exception_ptr& failure, std::string& text) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const Error& error) {
    text = error.what();
    return true;
  } catch (...) {
  }
  return false;
}

boost::system::error_code reply_error_of(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const boost::system::system_error& error) {
    return error.code();
  } catch (...) {
  }
  return {};
}

std::string text_of(const std::exception_ptr& failure) {
  try {
    if (failure) std::rethrow_exception(failure);
  } catch (const std::exception& error) {
    return error.what();
  }
  return "";
}

TEST_F(ClientRemoteTest, FailuresOfTheCalculationRequest) {
  start_stand_in(R"({"rules": [{"method": "POST", "path": "/api/v1/", "times": 1, "action": "status", "status": 200},
                               {"method": "POST", "path": "/api/v1/", "times": 1, "action": "malformed_json"},
                               {"method": "POST", "path": "/api/v1/", "times": 1, "action": "status", "status": 200,
                                "body": "{\"calc_uid\": \"a/../b\", \"url\": \"https://127.0.0.1:1/\"}"},
                               {"method": "POST", "path": "/api/v1/", "times": 1, "action": "status", "status": 200,
                                "body": "{\"calc_uid\": \"ab\", \"key\": 7}"}]})");
  EXPECT_EQ(reply_error_of(init_failure()), make_error_code(ReplyError::empty));
  EXPECT_EQ(posts().size(), 1u);
  EXPECT_EQ(reply_error_of(init_failure()), make_error_code(ReplyError::malformed));
  EXPECT_NE(text_of(init_failure()).find("invalid calculation id"), std::string::npos);
  EXPECT_EQ(client_state().calc_uid, "");
  EXPECT_EQ(reply_error_of(init_failure()), make_error_code(ReplyError::not_a_string));
  EXPECT_EQ(requests("POST", "/upload/").size(), 0u);
  EXPECT_EQ(posts().size(), 4u);

  unsetenv("X_API_KEY");
  std::string text;
  EXPECT_TRUE(failure_is<std::logic_error>(init_failure(), text));
  EXPECT_EQ(text, "api_key_not_set");
  EXPECT_EQ(posts().size(), 4u);
  setenv("X_API_KEY", "wrong", 1);
  EXPECT_EQ(text_of(init_failure()), "invalid_api_key");
  EXPECT_EQ(posts().size(), 5u);
}

TEST_F(ClientRemoteTest, ThreeConnectionsThatFailEndInTheCannotStartText) {
  start_stand_in("{}", "foreign");  // a certificate no embedded root signed
  const auto started = std::chrono::steady_clock::now();
  std::string text;
  const std::exception_ptr failure = init_failure();
  EXPECT_TRUE(failure_is<std::runtime_error>(failure, text));
  EXPECT_EQ(reply_error_of(failure), boost::system::error_code());  // not a network failure now
  EXPECT_GE(std::chrono::steady_clock::now() - started, std::chrono::milliseconds(300));
  const std::string prefix = velquora::cpp_impl::format_string(
      MessageCatalog::get_message(velquora::cpp_impl::kCannotStartCalculationMessage), "");
  EXPECT_EQ(text.substr(0, prefix.size() - 1), prefix.substr(0, prefix.size() - 1));
  EXPECT_GT(text.size(), prefix.size());
  EXPECT_EQ(posts().size(), 0u);
}

TEST_F(ClientRemoteTest, GetsAreRetriedThreeTimes) {
  start_stand_in(R"({"rules": [{"method": "GET", "path": "/api/v1/calculations/a1/status", "times": 2,
                                "action": "status", "status": 500},
                               {"method": "GET", "path": "/api/v1/calculations/a1/status", "times": 1,
                                "action": "status", "status": 200, "body": "{\"status\": \"queued\"}"},
                               {"method": "GET", "path": "/api/v1/calculations/a2/status",
                                "action": "status", "status": 500}]})");
  const Client client(settings());
  EXPECT_EQ(get_with_retries("a1", "status", 10), R"({"status": "queued"})");
  EXPECT_EQ(requests("GET", "/api/v1/calculations/a1/").size(), 3u);
  try {
    get_with_retries("a2", "status", 10);
    ADD_FAILURE();
  } catch (const std::runtime_error& error) {
    EXPECT_STREQ(error.what(), "Http result : 500");
  }
  EXPECT_EQ(requests("GET", "/api/v1/calculations/a2/").size(), 3u);

  const std::size_t sent = journal().size();
  EXPECT_THROW(get_with_retries("../a1", "status", 10), std::runtime_error);
  EXPECT_THROW(get_calculation_log("", 0, 10), std::runtime_error);
  EXPECT_EQ(journal().size(), sent);
}

TEST_F(ClientRemoteTest, FollowsOnlyOneRedirectAndOnly302) {
  start_stand_in(R"({"rules": [
      {"method": "GET", "path": "/api/v1/calculations/r1/", "action": "status", "status": 302,
       "headers": [["Location", "../r2/details"]]},
      {"method": "GET", "path": "/api/v1/calculations/r2/", "action": "status", "status": 200, "body": "text"},
      {"method": "GET", "path": "/api/v1/calculations/r3/", "action": "status", "status": 301,
       "headers": [["Location", "/api/v1/calculations/r2/x"]], "body": "moved"},
      {"method": "GET", "path": "/api/v1/calculations/r4/", "action": "status", "status": 302,
       "headers": [["Location", "/api/v1/calculations/r1/again"]]},
      {"method": "GET", "path": "/api/v1/calculations/r5/", "action": "status", "status": 302}]})");
  const Client client(settings());
  EXPECT_EQ(get_following_redirect("r1", "result", 10).body(), "text");
  const auto followed = requests("GET", "/api/v1/calculations/r2/");
  ASSERT_EQ(followed.size(), 1u);
  EXPECT_EQ(followed[0]["target"], "/api/v1/calculations/r2/details");
  EXPECT_FALSE(has_journal_header(followed[0], "X-API-KEY"));

  for (const auto& [uid, status] : {std::pair<const char*, const char*>{"r3", "Http result : 301"},
                                    {"r4", "Http result : 302"},
                                    {"r5", "Http result : 302"}}) {
    try {
      get_following_redirect(uid, "result", 10);
      ADD_FAILURE() << uid;
    } catch (const std::runtime_error& error) {
      EXPECT_STREQ(error.what(), status) << uid;
    }
  }
}

TEST_F(ClientRemoteTest, ALogServerThatIgnoresRangesGivesNoDuplicates) {
  start_stand_in(R"({"rules": [
      {"method": "GET", "path": "/api/v1/calculations/l1/log", "times": 1, "action": "status", "status": 200,
       "body": "abc"},
      {"method": "GET", "path": "/api/v1/calculations/l1/log", "times": 1, "action": "status", "status": 200,
       "body": "abcdef"},
      {"method": "GET", "path": "/api/v1/calculations/l1/log", "times": 1, "action": "status", "status": 206,
       "body": "fg"},
      {"method": "GET", "path": "/api/v1/calculations/l1/log", "times": 1, "action": "status", "status": 206,
       "body": ""}]})");
  Client client(settings());
  client_state().calc_uid = "l1";
  std::uint64_t length = 0;
  EXPECT_EQ(read_new_log_part(length), "abc");
  EXPECT_EQ(read_new_log_part(length), "def");
  EXPECT_EQ(read_new_log_part(length), "g");
  EXPECT_THROW(read_new_log_part(length), std::out_of_range);
  EXPECT_EQ(length, 7u);
  const auto reads = requests("GET", "/api/v1/calculations/l1/log");
  ASSERT_EQ(reads.size(), 4u);
  EXPECT_FALSE(has_journal_header(reads[0], "Range"));
  EXPECT_EQ(journal_header(reads[1], "Range"), "bytes=2-");
  EXPECT_EQ(journal_header(reads[2], "Range"), "bytes=5-");
}

}  // namespace
}  // namespace nimbarest

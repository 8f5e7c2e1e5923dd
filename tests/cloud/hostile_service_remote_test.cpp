// A hostile or broken service against the remote path: replies nested or
// sized to exhaust the caller, interim replies before the answer, a log
// that keeps growing, texts meant to steer the terminal, and keys that must
// never be sent. What would crash or swell the test program runs in a
// child process.

#include <fcntl.h>
#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "cloud/service/calculation_log.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/client.h"
#include "cloud/service/client_state.h"
#include "cloud/service/remote_result_data.h"
#include "cloud/service/service_requests.h"
#include "cloud/transport/reply_error.h"
#include "tests/cloud/stand_in_fixture.h"
#include "tests/model/builder_fixture.h"
#include "tests/support/catalog_text.h"
#include "tests/support/child_process.h"
#include "velquora/factories.h"
#include "velquora/model.h"
#include "velquora/solve_result.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A rule of the stand-in's scenario for GET requests under `path`.
json get_rule(const std::string& path, json action) {
  action["method"] = "GET";
  action["path"] = "/api/v1/calculations/" + path;
  return action;
}

json reply_rule(const std::string& path, const json& reply) {
  return get_rule(path, {{"action", "status"}, {"status", 200}, {"body", reply.dump()}});
}

// Silences the child's console: what a child prints is not the test's.
void quiet_console() {
  const int null_device = open("/dev/null", O_WRONLY);
  dup2(null_device, STDOUT_FILENO);
  close(null_device);
}

class HostileServiceTest : public velquora_test::StandInTest {
 protected:
  void TearDown() override {
    nimbarest::client_state().log_stream.close();
    nimbarest::client_state().console_output = true;
    nimbarest::client_state().calc_uid.clear();
    velquora_test::StandInTest::TearDown();
  }

  // The small model, its temporary files under folder()/tmp.
  Owned<IModel> plan() {
    const std::string path = folder() + "/plan.mps";
    std::ofstream(path) << velquora_test::kSmallModel;
    Owned<IModel> model = own(CreateModel());
    model->ReadMps(path.c_str());
    fs::create_directories(folder() + "/tmp");
    model->SetStringParam("temp_folder_path", (folder() + "/tmp").c_str());
    return model;
  }

  cpp_impl::CalculationSettings settings() {
    cpp_impl::CalculationSettings settings = cpp_impl::default_calculation_settings();
    settings.bool_settings["log_to_console"] = false;
    settings.int_settings["remote_timeout"] = 60;
    return settings;
  }

  std::size_t requests(const std::string& method, const std::string& target_prefix) {
    std::size_t count = 0;
    for (const auto& entry : journal()) {
      count += entry["method"] == method && entry["target"].get<std::string>().rfind(target_prefix, 0) == 0;
    }
    return count;
  }
};

// A status or details reply nested 100,000 deep is a failed poll or a
// printed failure: the solve goes on to its result, the rebuilt result
// reads as failed.
TEST_F(HostileServiceTest, DeepRepliesAreMalformedNotFatal) {
  const json deep = {{"action", "nested_json"}, {"depth", 100000}};
  json first_poll = get_rule("", deep);
  first_poll["times"] = 1;
  start_stand_in(json{
      {"rules",
       {reply_rule("c1/status", {{"status", "done"}, {"log_full", true}}),
        get_rule("c1/result", {{"action", "status"}, {"status", 200}, {"body", "x 1\n"}}), get_rule("c1/details", deep),
        first_poll}}}.dump());

  const velquora_test::ChildEnd rebuilt = velquora_test::run_in_child([] {
    quiet_console();
    Owned<ISolveResult> result = own(CreateSolveResult("c1", ""));
    return result->GetSolveResult() == fail ? 0 : 1;
  });
  EXPECT_TRUE(rebuilt.exited && rebuilt.code == 0) << rebuilt.describe();

  Owned<IModel> model = plan();
  model->SetBoolParam("log_to_console", false);
  const velquora_test::ChildEnd solved = velquora_test::run_in_child([&] {
    Owned<ISolveResult> result = own(model->SolveRemote(""));
    return result->GetSolveResult() == success && result->GetVariableValueByName("y") == 1.5 ? 0 : 1;
  });
  EXPECT_TRUE(solved.exited && solved.code == 0) << solved.describe();
}

// A JSON reply over its own bound is refused while it is read: a flat
// 10 MB reply costs the reader next to nothing, whichever reply it is.
TEST_F(HostileServiceTest, JsonRepliesOverTheirBoundTakeNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the AddressSanitizer runtime keeps freed memory resident, so the peak says nothing";
#endif
  const json wide = {{"action", "wide_json"}, {"members", 900000}};
  json post = wide;
  post["method"] = "POST";
  start_stand_in(json{{"rules", {get_rule("w1/", wide), post}}}.dump());
  const std::function<void()> readers[] = {
      [this] {
        const nimbarest::Client client(settings());
        nimbarest::CalculationStatus().parse(nimbarest::get_with_retries("w1", "status", 60));
      },
      [this] {
        const nimbarest::Client client(settings());
        nimbarest::RemoteResultData data;
        nimbarest::read_details(data, nimbarest::get_with_retries("w1", "details", 60));
      },
      [this] {
        auto model_file = std::make_unique<cpp_impl::TemporaryPath>("m.mps", "", folder(), true, false);
        std::ofstream(model_file->path()) << velquora_test::kSmallModel;
        nimbarest::Client(std::move(model_file), settings(), nullptr).init_calculation();
      },
  };
  for (std::size_t reader = 0; reader < std::size(readers); ++reader) {
    const velquora_test::ChildEnd end = velquora_test::run_in_child([&] {
      try {
        readers[reader]();
      } catch (const boost::system::system_error&) {
        return 0;
      } catch (...) {
      }
      return 1;
    });
    EXPECT_TRUE(end.exited && end.code == 0) << "reader " << reader << ": " << end.describe();
    EXPECT_LT(end.peak_growth_kb, 50 * 1024) << "reader " << reader;
  }
}

// A JSON reply is read no further than its bound, whatever its framing:
// 50 MB stated by their length, sent as chunks or until the close cost
// each reader next to nothing.
TEST_F(HostileServiceTest, JsonRepliesStopAtTheirBoundWhateverTheFraming) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the AddressSanitizer runtime keeps freed memory resident, so the peak says nothing";
#endif
  const char* const framings[] = {"length", "chunked", "close"};
  json rules = json::array();
  for (const char* framing : framings) {
    const json large = {{"action", "large"}, {"count", 50 << 20}, {"framing", framing}};
    rules.push_back(get_rule(std::string(framing) + "/", large));
    json post = large;
    post["method"] = "POST";
    post["times"] = 1;  // one calculation request for each framing, in turn
    rules.push_back(post);
  }
  start_stand_in(json{{"rules", rules}}.dump());
  const std::function<void(const std::string&)> readers[] = {
      [this](const std::string& uid) {
        const nimbarest::Client client(settings());
        nimbarest::CalculationStatus().parse(nimbarest::get_with_retries(uid, "status", 60));
      },
      [this](const std::string& uid) {
        const nimbarest::Client client(settings());
        nimbarest::RemoteResultData data;
        nimbarest::read_details(data, nimbarest::get_with_retries(uid, "details", 60));
      },
      [this](const std::string&) {
        auto model_file = std::make_unique<cpp_impl::TemporaryPath>("m.mps", "", folder(), true, false);
        std::ofstream(model_file->path()) << velquora_test::kSmallModel;
        nimbarest::Client(std::move(model_file), settings(), nullptr).init_calculation();
      },
  };
  for (const char* framing : framings) {
    for (std::size_t reader = 0; reader < std::size(readers); ++reader) {
      const velquora_test::ChildEnd end = velquora_test::run_in_child([&] {
        try {
          readers[reader](framing);
        } catch (const boost::system::system_error&) {
          return 0;
        } catch (...) {
        }
        return 1;
      });
      EXPECT_TRUE(end.exited && end.code == 0) << framing << ", reader " << reader << ": " << end.describe();
      EXPECT_LT(end.peak_growth_kb, 30 * 1024) << framing << ", reader " << reader;
    }
  }
}

// Twenty log reads of 5 MB each: what was printed is not kept.
TEST_F(HostileServiceTest, TheLogIsPrintedNotHeld) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the AddressSanitizer runtime keeps freed memory resident, so the peak says nothing";
#endif
  constexpr std::uint64_t kPart = 5 << 20;
  start_stand_in(json{{"rules", {get_rule("g1/log", {{"action", "growing_log"}, {"count", kPart}})}}}.dump());
  const velquora_test::ChildEnd end = velquora_test::run_in_child([this] {
    const nimbarest::Client client(settings());
    nimbarest::client_state().calc_uid = "g1";
    std::uint64_t length = 0;
    for (int read = 0; read < 20; ++read) {
      if (nimbarest::read_new_log_part(length).size() != kPart) return 1;
    }
    return length == 20 * kPart ? 0 : 2;
  });
  EXPECT_TRUE(end.exited && end.code == 0) << end.describe();
  EXPECT_LT(end.peak_growth_kb, 60 * 1024);
}

// 100 Continue and 103 Early Hints precede the answer: the request is sent
// once and the answer read; interim replies without end fail the request.
TEST_F(HostileServiceTest, InterimRepliesAreReadPast) {
  json first_post = {{"method", "POST"}, {"times", 1}, {"action", "interim"}, {"statuses", {100, 103}}};
  json first_get = get_rule("", {{"action", "interim"}, {"statuses", {103}}});
  first_get["times"] = 1;
  start_stand_in(json{
      {"rules",
       {get_rule("x1/", {{"action", "interim"}, {"statuses", std::vector<int>(40, 103)}}), first_post,
        first_get}}}.dump());
  auto model_file = std::make_unique<cpp_impl::TemporaryPath>("m.mps", "", folder(), true, false);
  std::ofstream(model_file->path()) << velquora_test::kSmallModel;
  nimbarest::Client client(std::move(model_file), settings(), nullptr);
  client.init_calculation();
  EXPECT_EQ(requests("POST", "/api/v1/calculations/"), 1u);
  const std::string uid = nimbarest::client_state().calc_uid;
  nimbarest::CalculationStatus status;
  status.parse(nimbarest::get_with_retries(uid, "status", 60));
  EXPECT_EQ(requests("GET", "/api/v1/calculations/" + uid), 1u);
  EXPECT_THROW(nimbarest::get_following_redirect("x1", "status", 60), boost::system::system_error);
}

// ESC, BEL, NUL, DEL, OSC as UTF-8, and a 0x9b byte (CSI, raw or as UTF-8)
// but the one that ends the letter "Л".
bool holds_raw_controls(const std::string& text) {
  if (text.find_first_of(std::string("\x1b\x07\0\x7f", 4)) != std::string::npos) return true;
  for (std::size_t at = text.find('\x9b'); at != std::string::npos; at = text.find('\x9b', at + 1)) {
    if (at == 0 || text[at - 1] != '\xd0') return true;
  }
  return text.find("\xc2\x9d") != std::string::npos;
}

std::string hex(const std::string& bytes) {
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string text;
  for (const char c : bytes) {
    text += kDigits[static_cast<unsigned char>(c) >> 4];
    text += kDigits[static_cast<unsigned char>(c) & 0xf];
  }
  return text;
}

// The service's log and the detail of its status reach the console and
// the log file with their control characters escaped, C1 and DEL as C0;
// the log read by id keeps them.
TEST_F(HostileServiceTest, ServiceTextsArePrintedWithControlsEscaped) {
  const std::string log_text = std::string("title\x1b]0;owned\x07 a\rfake") + '\0' + " line\tend\n";
  // Not UTF-8 as a whole: the stray 0x9b goes as bytes.
  const std::string log_bytes = "csi \xc2\x9b[2J raw \x9b[1m del\x7f \xd0\x9b\n";
  json first_poll = reply_rule("", {{"status", "error"}, {"minor", "STOP\x1b[2J\r\xc2\x9d"}});
  first_poll["times"] = 1;
  start_stand_in(
      json{{"log_text", log_text},
           {"log_hex", hex(log_bytes)},
           {"rules", {reply_rule("e1/status", {{"status", "error"}, {"minor", "X\x1b[2J\x7f"}}), first_poll}}}
          .dump());
  Owned<IModel> model = plan();
  const std::string log_file = folder() + "/remote.log";
  model->SetLogFile(log_file.c_str());
  ::testing::internal::CaptureStdout();
  Owned<ISolveResult> result = own(model->SolveRemote(""));
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(result->GetSolveResult(), remote_fail);
  const std::string shown_log =
      "title\\x1b]0;owned\\x07 a\\x0dfake\\x00 line\tend\n"
      "csi \\xc2\\x9b[2J raw \\x9b[1m del\\x7f \xd0\x9b\n";
  for (const std::string& output : {printed, velquora_test::file_text(log_file)}) {
    EXPECT_NE(output.find(shown_log), std::string::npos) << output;
    EXPECT_NE(output.find("error: STOP\\x1b[2J\\x0d\\xc2\\x9d"), std::string::npos) << output;
    EXPECT_FALSE(holds_raw_controls(output)) << output;
  }
  ::testing::internal::CaptureStdout();
  const std::string kept = model->GetRemoteSolveLog(model->GetCalcUID());
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(kept.substr(0, log_text.find('\0')), log_text.substr(0, log_text.find('\0')));

  ::testing::internal::CaptureStdout();
  own(CreateSolveResult("e1", ""));
  const std::string rebuilt = ::testing::internal::GetCapturedStdout();
  EXPECT_NE(rebuilt.find(catalog(180) + "error: X\\x1b[2J\\x7f\n"), std::string::npos) << rebuilt;
  EXPECT_FALSE(holds_raw_controls(rebuilt)) << rebuilt;
}

// An empty key, or one with a line end or another control character, is
// refused before anything is sent.
TEST_F(HostileServiceTest, KeysThatCannotBeSentAreRefusedBeforeSending) {
  start_stand_in();
  const struct {
    const char* key;
    solve_result code;
    int message;
  } cases[] = {
      {"", remote_api_key_not_set, 169},
      {"test-key\r\nX-Injected: 1", remote_invalid_api_key, 168},
      {"test-key\n", remote_invalid_api_key, 168},
      {"test\x7fkey", remote_invalid_api_key, 168},
  };
  Owned<IModel> model = plan();
  for (const auto& c : cases) {
    setenv("X_API_KEY", c.key, 1);
    ::testing::internal::CaptureStdout();
    Owned<ISolveResult> solved = own(model->SolveRemote(""));
    Owned<ISolveResult> rebuilt = own(CreateSolveResult("c1", ""));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    EXPECT_EQ(solved->GetSolveResult(), c.code) << c.key;
    EXPECT_EQ(rebuilt->GetSolveResult(), c.code) << c.key;
    EXPECT_NE(printed.find(catalog(c.message)), std::string::npos) << printed;
  }
  EXPECT_TRUE(journal().empty());
}

}  // namespace
}  // namespace velquora::test

#include "cloud/service/calculation_request.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/service/client_state.h"
#include "cloud/transport/user_info.h"
#include "core/options/parameter_access.h"
#include "solving/settings_filling.h"
#include "tests/support/comma_locale.h"

namespace velquora::cpp_impl {
namespace {

using nlohmann::json;

constexpr double kInf = std::numeric_limits<double>::infinity();

// The environment's proxy is the test's choice; the host's is put back.
class CalculationRequestTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (const char* proxy = std::getenv("VELQUORA_HTTP_PROXY")) saved_proxy_ = proxy;
    had_proxy_ = std::getenv("VELQUORA_HTTP_PROXY") != nullptr;
    unsetenv("VELQUORA_HTTP_PROXY");
  }
  void TearDown() override {
    if (had_proxy_) setenv("VELQUORA_HTTP_PROXY", saved_proxy_.c_str(), 1);
  }

  static json body_of(const CalculationSettings& settings) {
    return json::parse(nimbarest::calculation_request_body(settings));
  }

  std::string saved_proxy_;
  bool had_proxy_ = false;
};

TEST_F(CalculationRequestTest, DefaultOptionsGiveTheFullBody) {
  VelquoraOptions options;
  const CalculationSettings settings = calculation_settings_from(options, minimize);
  const json expected = {
      {"remote_solver_address", default_service_address()},
      {"solver", "best"},
      {"presolve", "on"},
      {"problem_type", "min"},
      {"time_limit", 1000000.0},
      {"gap", 1e-4},
      {"abs_gap", 1e-6},
      {"primal_feasibility_tolerance", 1e-6},
      {"mip_feasibility_tolerance", 1e-6},
      {"remote_timeout", 300},
  };
  const json body = body_of(settings);
  EXPECT_EQ(body, expected) << body.dump();
  EXPECT_TRUE(body.at("remote_timeout").is_number_integer());
  EXPECT_TRUE(body.at("time_limit").is_number_float());
  // The console switch stays with the client.
  EXPECT_EQ(settings.bool_settings.at("log_to_console"), true);
}

TEST_F(CalculationRequestTest, ChangedOptionsAndEnvironment) {
  struct Case {
    const char* what;
    std::function<void(VelquoraOptions&)> change;
    const char* environment_proxy;  // null: unset
    objective_sense sense;
    json members;                     // must be in the body with these values
    std::vector<std::string> absent;  // must not be
  };
  const Case cases[] = {
      {"solver other than auto",
       [](VelquoraOptions& o) { set_option_string(o, "remote_solver_type", "xalgo"); },
       nullptr,
       minimize,
       {{"solver", "xalgo"}},
       {}},
      {"finite time limit and gaps",
       [](VelquoraOptions& o) {
         set_option_double(o, "time_limit", 60.5);
         set_option_double(o, "mip_rel_gap", 0.25);
         set_option_double(o, "mip_abs_gap", 3);
         set_option_double(o, "primal_feasibility_tolerance", 1e-8);
         set_option_double(o, "mip_feasibility_tolerance", 1e-7);
       },
       nullptr,
       minimize,
       {{"time_limit", 60.5},
        {"gap", 0.25},
        {"abs_gap", 3.0},
        {"primal_feasibility_tolerance", 1e-8},
        {"mip_feasibility_tolerance", 1e-7}},
       {}},
      {"infinite time limit set again",
       [](VelquoraOptions& o) { set_option_double(o, "time_limit", kInf); },
       nullptr,
       minimize,
       {{"time_limit", 1000000.0}},
       {}},
      {"maximising, presolve and timeout",
       [](VelquoraOptions& o) {
         set_option_string(o, "presolve", "strong");
         set_option_int(o, "remote_timeout", 42);
       },
       nullptr,
       maximize,
       {{"problem_type", "max"}, {"presolve", "strong"}, {"remote_timeout", 42}},
       {}},
      {"proxy from the option",
       [](VelquoraOptions& o) { set_option_string(o, "http_proxy", "http://p:3128"); },
       nullptr,
       minimize,
       {{"http_proxy", "http://p:3128"}},
       {}},
      {"proxy from the environment",
       [](VelquoraOptions&) {},
       "http://env:8080",
       minimize,
       {{"http_proxy", "http://env:8080"}},
       {}},
      {"the option before the environment",
       [](VelquoraOptions& o) { set_option_string(o, "http_proxy", "http://p:3128"); },
       "http://env:8080",
       minimize,
       {{"http_proxy", "http://p:3128"}},
       {}},
      {"proxy without its user information",
       [](VelquoraOptions& o) { set_option_string(o, "http_proxy", "http://user:secret@p:3128"); },
       nullptr,
       minimize,
       {{"http_proxy", "http://p:3128"}},
       {}},
      {"no proxy, no log file", [](VelquoraOptions&) {}, nullptr, minimize, {}, {"http_proxy", "log_file"}},
      // The field itself: setting the option would open the file.
      {"log file when set",
       [](VelquoraOptions& o) { o.log_file = "/tmp/run.log"; },
       nullptr,
       minimize,
       {{"log_file", "/tmp/run.log"}},
       {}},
  };
  for (const Case& c : cases) {
    VelquoraOptions options;
    c.change(options);
    if (c.environment_proxy != nullptr) setenv("VELQUORA_HTTP_PROXY", c.environment_proxy, 1);
    const json body = body_of(calculation_settings_from(options, c.sense));
    unsetenv("VELQUORA_HTTP_PROXY");
    for (const auto& [name, value] : c.members.items()) {
      ASSERT_TRUE(body.contains(name)) << c.what << ": " << name;
      EXPECT_EQ(body.at(name), value) << c.what << ": " << name;
    }
    for (const std::string& name : c.absent) EXPECT_FALSE(body.contains(name)) << c.what << ": " << name;
    EXPECT_FALSE(body.contains("log_to_console")) << c.what;
  }
}

// The client creates an absent proxy entry empty before it builds the body,
// so a proxy cleared since the last start goes as "" and not as the old one.
TEST_F(CalculationRequestTest, ClearedProxyIsNoLongerSent) {
  nimbarest::ClientState& state = nimbarest::client_state();
  const CalculationSettings saved = state.settings;
  VelquoraOptions options;
  set_option_string(options, "http_proxy", "http://old:3128");
  state.settings = calculation_settings_from(options, minimize);
  nimbarest::http_proxy_setting();
  EXPECT_EQ(body_of(state.settings).at("http_proxy"), "http://old:3128");

  set_option_string(options, "http_proxy", "");
  state.settings = calculation_settings_from(options, minimize);
  EXPECT_EQ(nimbarest::http_proxy_setting(), "");
  EXPECT_EQ(body_of(state.settings).at("http_proxy"), "");
  state.settings = saved;
}

TEST_F(CalculationRequestTest, TextsThatAreNotUtf8AndCommaLocale) {
  CalculationSettings settings = default_calculation_settings();
  settings.string_settings["log_file"] = "/tmp/r\xE9sultat.log";      // Latin-1
  settings.string_settings["presolve"] = "\xD0\x92\xD0\xBA\xD0\xBB";  // Cyrillic, valid UTF-8
  settings.double_settings["gap"] = 0.5;
  const std::string expected = nimbarest::calculation_request_body(settings);
  const json body = json::parse(expected);
  EXPECT_EQ(body.at("log_file"), "/tmp/r\xEF\xBF\xBDsultat.log");
  EXPECT_EQ(body.at("presolve"), "\xD0\x92\xD0\xBA\xD0\xBB");

  test::CommaNumericLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  EXPECT_EQ(nimbarest::calculation_request_body(settings), expected);
  EXPECT_NE(expected.find("\"gap\":0.5"), std::string::npos) << expected;
}

TEST(UserInfo, IsDroppedFromTheAuthorityOnly) {
  const std::pair<const char*, const char*> cases[] = {
      {"http://user:secret@host:3128", "http://host:3128"},
      {"http://user@host:3128/", "http://host:3128/"},
      {"user:secret@host:3128", "host:3128"},
      {"http://user:se/cr@et@host:3128", "http://host:3128"},
      {"http://host:3128", "http://host:3128"},
      {"host:3128", "host:3128"},
      {"", ""},
  };
  for (const auto& [address, expected] : cases) EXPECT_EQ(nimbarest::without_user_info(address), expected) << address;
}

}  // namespace
}  // namespace velquora::cpp_impl

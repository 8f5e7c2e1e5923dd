#include "cloud/launch_parameters.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>

#include "cloud/service/client_state.h"
#include "core/options/parameter_access.h"
#include "solving/settings_filling.h"
#include "tests/support/comma_locale.h"

namespace velquora::cpp_impl {
namespace {

// The client's settings and console switch are the test's; both are put back.
class LaunchParametersTest : public ::testing::Test {
 protected:
  void SetUp() override {
    saved_ = state().settings;
    saved_console_ = state().console_output;
    state().console_output = true;
    unsetenv("VELQUORA_HTTP_PROXY");
  }
  void TearDown() override {
    state().settings = saved_;
    state().console_output = saved_console_;
  }
  static nimbarest::ClientState& state() { return nimbarest::client_state(); }

  // The printed heading and the set of parameter lines (their order is the
  // maps' own).
  static std::pair<std::string, std::multiset<std::string>> printed_parameters() {
    ::testing::internal::CaptureStdout();
    print_launch_parameters();
    std::istringstream text(::testing::internal::GetCapturedStdout());
    std::string heading;
    std::getline(text, heading);
    std::multiset<std::string> lines;
    for (std::string line; std::getline(text, line);) lines.insert(line);
    return {heading, lines};
  }

  CalculationSettings saved_;
  bool saved_console_ = true;
};

TEST_F(LaunchParametersTest, BannerAndTheParametersOfAFreshModel) {
  ::testing::internal::CaptureStdout();
  print_start_banner();
  EXPECT_EQ(::testing::internal::GetCapturedStdout(), "Запуск Nimbarest\n\n");

  VelquoraOptions options;
  state().settings = calculation_settings_from(options, minimize);
  const std::multiset<std::string> expected = {
      "presolve : on",
      "problem_type : min",
      "time_limit : 1e+06",
      "gap : 0.0001",
      "abs_gap : 1e-06",
      "primal_feasibility_tolerance : 1e-06",
      "mip_feasibility_tolerance : 1e-06",
      "remote_timeout : 300",
  };
  const auto [heading, lines] = printed_parameters();
  EXPECT_EQ(heading, "Параметры запуска:");
  EXPECT_EQ(lines, expected);

  test::CommaNumericLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  EXPECT_EQ(printed_parameters().second, expected);
}

TEST_F(LaunchParametersTest, ProxyWithoutUserInformationAndTheLogFile) {
  VelquoraOptions options;
  set_option_string(options, "http_proxy", "http://user:secret@proxy:3128");
  set_option_double(options, "time_limit", 12.345678);
  set_option_int(options, "remote_timeout", 45);
  options.log_file = "/tmp/run.log";
  state().settings = calculation_settings_from(options, maximize);
  const auto [heading, lines] = printed_parameters();
  for (const char* line : {"http_proxy : http://proxy:3128", "log_file : /tmp/run.log", "problem_type : max",
                           "time_limit : 12.3457", "remote_timeout : 45"}) {
    EXPECT_EQ(lines.count(line), 1u) << line;
  }
  EXPECT_EQ(lines.size(), 10u);
  for (const std::string& line : lines) EXPECT_EQ(line.find("secret"), std::string::npos) << line;
}

}  // namespace
}  // namespace velquora::cpp_impl

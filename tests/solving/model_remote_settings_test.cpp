// A model's remote settings refilled for each remote start.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "model/model_impl.h"
#include "tests/model/builder_fixture.h"
#include "tests/support/scratch_folder.h"
#include "velquora/factories.h"

namespace velquora::test {
namespace {

// Both fills below start from the same seed, so values the first fill took from the model must not
// outlive it.
TEST(ModelRemoteSettings, EachFillingStartsFromTheSeed) {
  // The proxy variable is removed from the environment, so the filled settings depend only on what
  // this test sets on the model.
  unsetenv("VELQUORA_HTTP_PROXY");
  const ScratchFolder scratch;
  const std::string log_path = scratch.file("remote_settings.log");
  Owned<IModel> model = own(CreateModel());
  // The cast reaches the implementation, so fill_remote_settings can be called and its output read
  // without a remote start.
  auto& impl = dynamic_cast<cpp_impl::ModelImpl&>(*model);
  // A reference, so each check reads the settings as left by the latest fill.
  const auto& settings = impl.remote_settings;

  model->SetObjectiveSense(maximize);
  model->SetStringParam("http_proxy", "http://proxy:3128");
  model->SetLogFile(log_path.c_str());
  // An unknown option leaves error code -1, so the checks after the fill show that filling resets
  // the error state.
  model->GetIntParam("no_such_option");
  ASSERT_EQ(model->GetErrorCode(), -1);
  impl.fill_remote_settings();
  EXPECT_EQ(model->GetErrorCode(), 0);
  EXPECT_STREQ(model->GetErrorText(), "");
  EXPECT_EQ(settings.string_settings.at("problem_type"), "max");
  EXPECT_EQ(settings.string_settings.at("http_proxy"), "http://proxy:3128");
  EXPECT_EQ(settings.string_settings.at("log_file"), log_path);
  // Neither remote_timeout nor log_to_console was set here, so 300 and true come from the seed.
  EXPECT_EQ(settings.int_settings.at("remote_timeout"), 300);
  EXPECT_EQ(settings.bool_settings.at("log_to_console"), true);

  // Cleared since the last start: not carried over from it.
  model->SetObjectiveSense(minimize);
  // Emptied values must drop out of the second fill rather than keep the first fill's entries,
  // hence the zero counts below.
  model->SetStringParam("http_proxy", "");
  model->SetLogFile("");
  model->SetBoolParam("log_to_console", false);
  impl.fill_remote_settings();
  EXPECT_EQ(settings.string_settings.at("problem_type"), "min");
  EXPECT_EQ(settings.string_settings.count("http_proxy"), 0u);
  EXPECT_EQ(settings.string_settings.count("log_file"), 0u);
  EXPECT_EQ(settings.bool_settings.at("log_to_console"), false);
  // The address was never set on the model, yet it is present after the second fill as well.
  EXPECT_EQ(settings.string_settings.at("remote_solver_address"), cpp_impl::default_service_address());
}

}  // namespace
}  // namespace velquora::test

// A model solved on the stand-in of the service through the client API
// alone: read from a file, solved while the caller waits and started without
// waiting, its result then read back by the calculation id, both under
// neutral names mapped back.

#include <chrono>
#include <filesystem>
#include <string>
#include <thread>

#include "../cloud/stand_in_fixture.h"
#include "client_fixture.h"

namespace velquora::test {
namespace {

// afiro's published optimum; the service sends eight digits.
constexpr double kAfiroOptimum = -464.7531428571;

class ClientSolveRemoteTest : public velquora_test::StandInTest {
 protected:
  void SetUp() override {
    const std::string file = std::string(VELQUORA_SHARED_DATA) + "/netlib/afiro.mps";
    if (!std::filesystem::exists(file)) GTEST_SKIP() << "no " << file << ": the shared data folder is absent";
    start_stand_in();
    model.read(file.c_str());
    model.set_bool_param("log_to_console", false);
    std::filesystem::create_directory(folder() + "/tmp");
    model.set_string_param("temp_folder_path", (folder() + "/tmp").c_str());
  }

  std::string mapping() { return folder() + "/names.map"; }

  // The objective recomputed from the result's values of the model's own
  // variables: the names were mapped back.
  void expect_solved(const SolveResult& result) {
    ASSERT_EQ(result.get_solve_result(), success);
    EXPECT_EQ(result.get_solution_status(), optimal);
    EXPECT_NEAR(result.get_objective_value(), kAfiroOptimum, 1e-4);
    EXPECT_NEAR(result.get_expression_value(model.get_objective()), kAfiroOptimum, 1e-4);
  }

  Model model;
};

TEST_F(ClientSolveRemoteTest, SolvedWhileTheCallerWaits) {
  ::testing::internal::CaptureStdout();
  const SolveResult result = model.solve_remote(mapping().c_str());
  ::testing::internal::GetCapturedStdout();
  expect_solved(result);
  EXPECT_EQ(model.get_calc_uid().size(), 32u);
  EXPECT_DOUBLE_EQ(result.get_variable_value("X01"), 80.0);
  // The service saw neutral names only: read back without the mapping the
  // model's names are unknown.
  EXPECT_NE(velquora_test::file_text(mapping()).find("X01 "), std::string::npos);
  ::testing::internal::CaptureStdout();
  const SolveResult unmapped(model.get_calc_uid().c_str(), "");
  ::testing::internal::GetCapturedStdout();
  EXPECT_NEAR(unmapped.get_objective_value(), kAfiroOptimum, 1e-4);
  EXPECT_EQ(unmapped.get_variable_value("X01"), 0.0);
}

TEST_F(ClientSolveRemoteTest, StartedThenReadBackByItsId) {
  ::testing::internal::CaptureStdout();
  model.solve_remote_async(mapping().c_str());
  const std::string uid = model.get_calc_uid();
  ASSERT_EQ(uid.size(), 32u);
  // Read back until the calculation has ended.
  SolveResult result(uid.c_str(), mapping().c_str());
  for (int i = 0; i < 1200 && result.get_solve_result() != success; ++i) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    result = SolveResult(uid.c_str(), mapping().c_str());
  }
  ::testing::internal::GetCapturedStdout();
  expect_solved(result);
  const char* log = model.get_remote_solve_log(uid.c_str());
  ASSERT_NE(log, nullptr);
  EXPECT_NE(std::string(log), "");
}

}  // namespace
}  // namespace velquora::test

// The IIS result, reached through the model's ComputeIis with the tests'
// engine installed, and its C functions.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "tests/model/builder_fixture.h"
#include "tests/solving/test_engine.h"
#include "tests/support/catalog_text.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"
#include "velquora/c/model.h"
#include "velquora/c/solve_result.h"
#include "velquora/factories.h"
#include "velquora/model.h"
#include "velquora/names_holder.h"
#include "velquora/solve_result.h"

namespace velquora::test {
namespace {

// Puts the file in the process's scratch folder.
std::filesystem::path temp_file(const std::string& name) { return process_scratch().file(name); }

// An infeasible pair of bounds: iis_a + iis_b >= 3 with both at most 1. The
// record's name ids are positions in the engine's own name storage.
std::shared_ptr<record::Model> iis_record() {
  auto model = std::make_shared<record::Model>();
  record::Variable column;
  // Every column gets upper bound 1, and only name_id changes between the pushes.
  column.upper = 1.0;
  column.name_id = 1;
  model->variables.push_back(column);
  column.name_id = 2;
  model->variables.push_back(column);
  column.name_id = 17;  // the engine has no such name
  model->variables.push_back(column);
  record::Constraint row;
  row.lower = 3.0;
  // The row sums columns 0 and 1 with coefficient 1 and lower bound 3.
  row.expression.linear = {{0, 1.0}, {1, 1.0}};
  row.expression.name_id = 0;
  model->constraints.push_back(row);
  return model;
}

// Every test starts from an engine script that describes an infeasible model whose IIS has one
// constraint and two bounds.
class IisResultTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EngineScript& script = engine_script();
    script.run_info.model_status = 8;
    script.run_info.iis_minimal = true;
    script.run_info.iis_constraint_count = 1;
    script.run_info.iis_bound_count = 2;
    script.run_info.iis_time = 0.125;
    script.iis_model = iis_record();
    // The record's name ids 0, 1 and 2 index into this list.
    script.names = {"iis_row_engine_only", "iis_a_engine_only", "iis_b_engine_only"};
  }

  // Declared before model, so the engine scope is built before the model and destroyed after it.
  TestEngineScope engine;
  Owned<IModel> model = own(CreateModel());
};

TEST_F(IisResultTest, EngineFailuresReachTheModelAndReleaseTheEngine) {
  struct Case {
    std::string engine_text;
    std::string expected;
  };
  // A failed engine passes its own error text to the model, and an empty text is replaced by
  // catalog entry 401. In both cases the call returns null, sets code -1 and releases the one
  // engine it made.
  for (const Case& c : {Case{"no IIS", "no IIS"}, Case{"", catalog(401)}}) {
    engine_script().succeeds = false;
    engine_script().error_text = c.engine_text;
    const int released = engine_script().released;
    EXPECT_EQ(Model_ComputeIis(model.get()), nullptr);
    EXPECT_EQ(Model_GetErrorCode(model.get()), -1);
    EXPECT_EQ(std::string(Model_GetErrorText(model.get())), c.expected);
    EXPECT_EQ(engine_script().released, released + 1);
  }
}

TEST_F(IisResultTest, StatusCodesThroughTheCFunctions) {
  struct Case {
    int engine_status, model_status, outcome;
  };
  // Engine status 8 becomes model status 2 and status 18 becomes 1, both with outcome 0. Statuses
  // 7 and 0 give model status 0 with outcome 1.
  for (const Case& c : {Case{8, 2, 0}, Case{18, 1, 0}, Case{7, 0, 1}, Case{0, 0, 1}}) {
    engine_script().run_info.model_status = c.engine_status;
    // Each call gets a fresh record from iis_record.
    engine_script().iis_model = iis_record();
    VelquoraComputeIisResult* result = Model_ComputeIis(model.get());
    ASSERT_NE(result, nullptr) << Model_GetErrorText(model.get());
    EXPECT_EQ(ComputeIisResult_GetModelStatus(result), c.model_status) << c.engine_status;
    EXPECT_EQ(ComputeIisResult_GetComputeIisResult(result), c.outcome) << c.engine_status;
    ComputeIisResult_Release(result);
  }
  // Every engine made across the loop has been released.
  EXPECT_EQ(engine_script().released, engine_script().made);
}

// The counts, the minimal flag and the time come unchanged from the engine's run information, and
// a successful call leaves no error.
TEST_F(IisResultTest, NumbersThroughTheCFunctions) {
  VelquoraComputeIisResult* result = Model_ComputeIis(model.get());
  ASSERT_NE(result, nullptr);
  EXPECT_TRUE(ComputeIisResult_GetMinimal(result));
  EXPECT_EQ(ComputeIisResult_GetNumConstraints(result), 1);
  EXPECT_EQ(ComputeIisResult_GetNumBounds(result), 2);
  EXPECT_EQ(ComputeIisResult_GetComputeIisTime(result), 0.125);
  EXPECT_EQ(ComputeIisResult_GetErrorCode(result), 0);
  EXPECT_STREQ(ComputeIisResult_GetErrorText(result), "");
  ComputeIisResult_Release(result);
}

TEST_F(IisResultTest, WritesTheSubsystemUnderTheEnginesNames) {
  VelquoraComputeIisResult* result = Model_ComputeIis(model.get());
  ASSERT_NE(result, nullptr);
  // The names now live in the process's holder.
  for (const char* name : {"iis_row_engine_only", "iis_a_engine_only", "iis_b_engine_only"}) {
    EXPECT_GE(get_names_holder()->find_name(std::string(name).size(), name), 0) << name;
  }
  const std::filesystem::path file = temp_file("iis_result.lp");
  // The written file shows the row and the bound under the engine's names, not the record's name
  // ids.
  ComputeIisResult_WriteIis(result, file.c_str());
  EXPECT_EQ(ComputeIisResult_GetErrorCode(result), 0) << ComputeIisResult_GetErrorText(result);
  const std::string text = read_text(file);
  EXPECT_NE(text.find("iis_row_engine_only : iis_a_engine_only + iis_b_engine_only >= 3"), std::string::npos) << text;
  EXPECT_NE(text.find("iis_b_engine_only <= 1"), std::string::npos) << text;
  std::filesystem::remove(file);
  ComputeIisResult_Release(result);
}

// Writing into a folder that does not exist sets code -1 with catalog entry 378, which names the
// path. The next call, GetNumBounds, still answers and clears the error.
TEST_F(IisResultTest, AnUnwritableFileIsReportedAndTheNextCallStartsClean) {
  IComputeIisResult* result = model->ComputeIis();
  ASSERT_NE(result, nullptr);
  const std::string missing = (temp_file("no_such_folder") / "iis.lp").string();
  result->WriteIis(missing.c_str());
  EXPECT_EQ(result->GetErrorCode(), -1);
  EXPECT_EQ(std::string(result->GetErrorText()), catalog(378, missing.c_str()));
  EXPECT_EQ(result->GetNumBounds(), 2);
  EXPECT_EQ(result->GetErrorCode(), 0);
  result->Release();
}

// Each C function accepts a null result. The error code is -1 with a non-null text, the outcome is
// 1, and the numbers are zero or false. WriteIis and Release accept null, and no file is created.
TEST(IisResultCFunctions, ANullResultGivesNeutralValues) {
  EXPECT_EQ(ComputeIisResult_GetErrorCode(nullptr), -1);
  EXPECT_NE(ComputeIisResult_GetErrorText(nullptr), nullptr);
  EXPECT_EQ(ComputeIisResult_GetComputeIisResult(nullptr), 1);
  EXPECT_EQ(ComputeIisResult_GetModelStatus(nullptr), 0);
  EXPECT_FALSE(ComputeIisResult_GetMinimal(nullptr));
  EXPECT_EQ(ComputeIisResult_GetNumConstraints(nullptr), 0);
  EXPECT_EQ(ComputeIisResult_GetNumBounds(nullptr), 0);
  EXPECT_EQ(ComputeIisResult_GetComputeIisTime(nullptr), 0.0);
  ComputeIisResult_WriteIis(nullptr, "never.lp");
  ComputeIisResult_Release(nullptr);
  EXPECT_FALSE(std::filesystem::exists("never.lp"));
}

}  // namespace
}  // namespace velquora::test

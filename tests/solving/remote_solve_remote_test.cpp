// Remote solves of a model against the stand-in of the service, end to end:
// published optima of small public models, names mapping, MIP start values,
// the calculation by id and its log, what is printed and sent, the failure
// paths with their texts and state texts, the stop signals, and the private
// folder of the temporary files.

#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>

#include <clocale>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <locale>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "cloud/service/client_state.h"
#include "tests/cloud/stand_in_fixture.h"
#include "tests/model/builder_fixture.h"
#include "tests/support/catalog_text.h"
#include "tests/support/comma_locale.h"
#include "tests/support/shared_data.h"
#include "velquora/c/model.h"
#include "velquora/c/solve_result.h"
#include "velquora/factories.h"
#include "velquora/model.h"
#include "velquora/solve_result.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;

using velquora_test::file_text;
constexpr const char* kModel = velquora_test::kSmallModel;

// The column of `file` in a whitespace-separated table whose first field is `name`.
double published_value(const std::string& path, const std::string& name, int field_from_end) {
  std::ifstream in(path);
  for (std::string line; std::getline(in, line);) {
    std::istringstream fields(line);
    std::vector<std::string> words;
    for (std::string word; fields >> word;) words.push_back(word);
    if (words.size() > 6 && (words[0] == name || words[0] == name + ".mps")) {
      return std::stod(words[words.size() - field_from_end]);
    }
  }
  return NAN;
}

// netlib: the clp column of optimal.tsv (the objective constant is -RHS);
// MIPLIB 3: the integer optimum of the catalogue's statistics.
double published_optimum(const std::string& set, const std::string& name) {
  if (set == "netlib") {
    std::ifstream in(shared_data("netlib/optimal.tsv"));
    for (std::string line; std::getline(in, line);) {
      if (line.rfind(name + ".mps\t", 0) != 0) continue;
      std::vector<std::string> fields;
      std::istringstream row(line);
      for (std::string field; std::getline(row, field, '\t');) fields.push_back(field);
      return std::stod(fields.at(9));
    }
    return NAN;
  }
  return published_value(shared_data("miplib3/miplib3.cat"), name, 2);
}

struct Solved {
  Owned<ISolveResult> result;
  std::string printed;
};

class RemoteSolveTest : public velquora_test::StandInTest {
 protected:
  void TearDown() override {
    nimbarest::client_state().log_stream.close();
    nimbarest::client_state().console_output = true;
    velquora_test::StandInTest::TearDown();
  }

  // A model of kModel whose temporary files go under folder()/tmp.
  Owned<IModel> plan(const char* name = "plan") {
    const std::string path = folder() + "/plan.mps";
    std::ofstream(path) << kModel;
    Owned<IModel> model = own(CreateModel());
    model->ReadMps(path.c_str());
    model->SetName(name);
    use_temp_folder(*model);
    return model;
  }

  void use_temp_folder(IModel& model) {
    fs::create_directories(temp_folder());
    model.SetStringParam("temp_folder_path", temp_folder().c_str());
  }

  std::string temp_folder() { return folder() + "/tmp"; }

  Solved solve(IModel& model, const std::string& mapping = "") {
    ::testing::internal::CaptureStdout();
    ISolveResult* result = model.SolveRemote(mapping.c_str());
    return {own(result), ::testing::internal::GetCapturedStdout()};
  }

  // The folder where the stand-in keeps the files of its one calculation.
  fs::path service_calculation() {
    for (const auto& entry : fs::directory_iterator(folder() + "/service")) {
      if (entry.is_directory()) return entry.path();
    }
    return {};
  }

  std::vector<nlohmann::json> requests(const std::string& method) {
    std::vector<nlohmann::json> found;
    for (const auto& entry : journal()) {
      if (entry["method"] == method) found.push_back(entry);
    }
    return found;
  }
};

void expect_near_relative(double actual, double expected) {
  EXPECT_NEAR(actual, expected, 1e-6 * std::max(1.0, std::fabs(expected)));
}

struct PublishedModel {
  const char* set;
  const char* name;
  bool mip;
};

class RemoteSolvePublishedTest : public RemoteSolveTest, public ::testing::WithParamInterface<PublishedModel> {};

// Each model solved synchronously, with and without neutral names, through
// the interfaces and the C functions: values, duals and reduced costs agree
// by name and as arrays.
TEST_P(RemoteSolvePublishedTest, ReachesThePublishedOptimum) {
  VELQUORA_NEEDS_SHARED_DATA();
  const PublishedModel published = GetParam();
  start_stand_in();
  const double optimum = published_optimum(published.set, published.name);
  ASSERT_FALSE(std::isnan(optimum));
  for (const std::string& mapping : {std::string(), folder() + "/names.txt"}) {
    SCOPED_TRACE(mapping);
    Owned<IModel> model = own(CreateModel());
    model->ReadMps(shared_data(std::string(published.set) + "/" + published.name + ".mps").c_str());
    ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
    use_temp_folder(*model);
    Solved solved = solve(*model, mapping);
    ASSERT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
    expect_near_relative(solved.result->GetObjectiveFunctionValue(), optimum);
    EXPECT_EQ(std::string(model->GetCalcUID()).size(), 32u);

    auto& arrays = dynamic_cast<ISolveResultEx&>(*solved.result);
    std::size_t count = 0;
    const double* values = arrays.GetValuesArray(&count);
    ASSERT_EQ(count, static_cast<std::size_t>(model->GetVariablesCount()));
    const double* reduced = arrays.GetReducedCostsArray(&count);
    for (int i = 0; i < model->GetVariablesCount(); i += 7) {
      const std::string name = own(model->GetVariable(i))->GetName();
      EXPECT_EQ(values[i], solved.result->GetVariableValueByName(name.c_str())) << name;
      if (!published.mip) {
        EXPECT_EQ(reduced[i], solved.result->GetReducedCostByName(name.c_str())) << name;
      }
    }
    if (!published.mip) {
      const double* duals = arrays.GetDualValuesArray(&count);
      ASSERT_EQ(count, static_cast<std::size_t>(model->GetConstraintsCount()));
      for (int i = 0; i < model->GetConstraintsCount(); i += 5) {
        const std::string name = own(model->GetConstraint(i))->GetName();
        EXPECT_EQ(duals[i], solved.result->GetDualValueByName(name.c_str())) << name;
      }
    }
    EXPECT_TRUE(fs::is_empty(temp_folder()));
  }

  // The same through the C functions.
  VelquoraModel* model = Model_Create();
  Model_ReadMps(model, shared_data(std::string(published.set) + "/" + published.name + ".mps").c_str());
  Model_SetStringParam(model, "temp_folder_path", temp_folder().c_str());
  ::testing::internal::CaptureStdout();
  VelquoraSolveResult* result = Model_SolveRemote(model, "");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(SolveResult_GetSolveResult(result), success) << printed;
  expect_near_relative(SolveResult_GetObjectiveFunctionValue(result), optimum);
  std::size_t count = 0;
  EXPECT_NE(SolveResult_GetValuesArray(result, &count), nullptr);
  EXPECT_EQ(count, static_cast<std::size_t>(Model_GetVariablesCount(model)));
  SolveResult_Release(result);
  Model_Release(model);
}

INSTANTIATE_TEST_SUITE_P(
    Published, RemoteSolvePublishedTest,
    ::testing::Values(PublishedModel{"netlib", "afiro", false}, PublishedModel{"netlib", "sc50a", false},
                      PublishedModel{"netlib", "adlittle", false}, PublishedModel{"netlib", "e226", false},
                      PublishedModel{"miplib3", "p0033", true}, PublishedModel{"miplib3", "flugpl", true},
                      PublishedModel{"miplib3", "lseu", true}, PublishedModel{"miplib3", "mod008", true}),
    [](const auto& info) { return std::string(info.param.name); });

// The service sees neutral names only, in the model and in "start.sol";
// start values of variables the mapping does not list are not sent.
TEST_F(RemoteSolveTest, NamesMappingHidesTheModelsNamesAlsoInTheStartFile) {
  start_stand_in();
  Owned<IModel> model = plan("Plan");
  model->AddMipStartValueByName("x", 3.0);
  model->AddMipStartValueByName("y", 0.5);
  const std::string mapping = folder() + "/names.txt";
  Solved solved = solve(*model, mapping);
  ASSERT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
  EXPECT_DOUBLE_EQ(solved.result->GetVariableValueByName("y"), 1.5);
  EXPECT_DOUBLE_EQ(solved.result->GetDualValueByName("c2"), 1.0);

  const fs::path calculation = service_calculation();
  EXPECT_TRUE(fs::exists(calculation / "model.mps"));
  const std::string uploaded = file_text((calculation / "model.mps").string());
  EXPECT_EQ(uploaded.find("Plan"), std::string::npos) << uploaded;
  EXPECT_EQ(uploaded.find(" x "), std::string::npos) << uploaded;
  EXPECT_EQ(uploaded.find("c2"), std::string::npos) << uploaded;
  std::string neutral_x;
  std::ifstream pairs(mapping);
  for (std::string own_name, neutral; pairs >> own_name >> neutral;) {
    if (own_name == "x") neutral_x = neutral;
  }
  ASSERT_FALSE(neutral_x.empty());
  const std::string start = file_text((calculation / "start.sol").string());
  EXPECT_NE(start.find(neutral_x + " 3"), std::string::npos) << start;
  EXPECT_EQ(start.find("\nx "), std::string::npos) << start;
  EXPECT_TRUE(fs::exists(mapping));
  EXPECT_TRUE(fs::is_empty(temp_folder()));
}

// Without a mapping the start file carries the model's own names; without
// start values only the model goes up.
TEST_F(RemoteSolveTest, StartFileOnlyWithStartValues) {
  start_stand_in();
  Owned<IModel> model = plan("net.MPS");
  Solved plain = solve(*model);
  ASSERT_EQ(plain.result->GetSolveResult(), success) << plain.printed;
  EXPECT_EQ(requests("POST").size(), 2u);  // the calculation request and the model
  EXPECT_FALSE(fs::exists(service_calculation() / "start.sol"));
  EXPECT_TRUE(fs::exists(service_calculation() / "net.MPS"));

  fs::remove_all(service_calculation());
  model->AddMipStartValueByName("x", 3.0);
  Solved started = solve(*model);
  ASSERT_EQ(started.result->GetSolveResult(), success) << started.printed;
  EXPECT_NE(file_text((service_calculation() / "start.sol").string()).find("x"), std::string::npos);
}

// While queued a dot per poll after the first; the log is printed as it
// comes, once, and ends the output.
TEST_F(RemoteSolveTest, PrintsTheWaitAndTheLogOnce) {
  start_stand_in(R"({"queued_polls": 3})");
  Owned<IModel> model = plan();
  Solved solved = solve(*model);
  ASSERT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
  const std::string uid = model->GetCalcUID();
  ::testing::internal::CaptureStdout();
  const std::string log = model->GetRemoteSolveLog(uid.c_str());
  ::testing::internal::GetCapturedStdout();
  const std::string ending = catalog(167) + " . ." + log;
  ASSERT_GE(solved.printed.size(), ending.size());
  EXPECT_EQ(solved.printed.substr(solved.printed.size() - ending.size()), ending) << solved.printed;
}

// The objective sense travels with the request.
TEST_F(RemoteSolveTest, MaximisesWhenAsked) {
  start_stand_in();
  Owned<IModel> model = plan();
  model->SetObjectiveSense(maximize);
  Solved solved = solve(*model);
  ASSERT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
  EXPECT_DOUBLE_EQ(solved.result->GetObjectiveFunctionValue(), 20.0);
  EXPECT_DOUBLE_EQ(solved.result->GetVariableValueByName("y"), 10.0);
}

// A model name never places a file outside the start's private folder.
TEST_F(RemoteSolveTest, ModelNamesStayInsideThePrivateFolder) {
  start_stand_in();
  for (const std::string& name : {std::string("../x"), folder() + "/abs", std::string(".."), std::string()}) {
    SCOPED_TRACE(name);
    Owned<IModel> model = plan(name.c_str());
    Solved solved = solve(*model);
    EXPECT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
    EXPECT_FALSE(fs::exists(folder() + "/x.mps"));
    EXPECT_FALSE(fs::exists(folder() + "/abs.mps"));
    EXPECT_TRUE(fs::is_empty(temp_folder()));
  }
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder() + "/service")) {
    if (!entry.is_directory()) continue;
    for (const auto& file : fs::directory_iterator(entry.path())) {
      if (file.path().extension() == ".mps") names.push_back(file.path().filename());
    }
  }
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"abs.mps", "temp.mps", "temp.mps", "x.mps"}));
}

// What the user sees of a remote solve, and what the request carries.
TEST_F(RemoteSolveTest, PrintsTheStartAndSendsTheSettings) {
  start_stand_in();
  Owned<IModel> model = plan();
  model->SetDblParam("time_limit", 5.0);
  model->SetStringParam("solver", "auto");
  Solved solved = solve(*model);
  ASSERT_EQ(solved.result->GetSolveResult(), success) << solved.printed;
  const std::string uid = model->GetCalcUID();
  const std::string expected_start = "Set test server address to " + service_address() + "\n" + "Запуск Nimbarest\n\n";
  EXPECT_EQ(solved.printed.substr(0, expected_start.size()), expected_start) << solved.printed;
  const std::string request_line = catalog(177) + catalog(171);
  EXPECT_NE(solved.printed.find(request_line + "UID: " + uid + "\n"), std::string::npos) << solved.printed;
  EXPECT_NE(solved.printed.find(catalog(167)), std::string::npos);
  EXPECT_NE(solved.printed.find("Optimal objective 3"), std::string::npos) << solved.printed;

  const auto posts = requests("POST");
  ASSERT_FALSE(posts.empty());
  const auto body = nlohmann::json::parse(posts[0]["body"].get<std::string>());
  EXPECT_EQ(body["solver"], "best");
  EXPECT_EQ(body["time_limit"], 5.0);
  EXPECT_EQ(body["http_proxy"], "");
  EXPECT_FALSE(body.contains("log_file"));
  EXPECT_EQ(velquora_test::journal_header(posts[0], "X-API-KEY"), kApiKey);

  start_proxy();
  model->SetDblParam("time_limit", INFINITY);
  const std::string proxy = "http://user:secret@127.0.0.1:" + proxy_address().substr(proxy_address().rfind(':') + 1);
  model->SetStringParam("http_proxy", proxy.c_str());
  const std::string log_file = folder() + "/remote.log";
  model->SetLogFile(log_file.c_str());
  Solved changed = solve(*model);
  EXPECT_EQ(changed.result->GetSolveResult(), success) << file_text(log_file);
  const auto changed_body = nlohmann::json::parse(requests("POST").at(2)["body"].get<std::string>());
  EXPECT_EQ(changed_body["time_limit"], 1000000);
  EXPECT_EQ(changed_body["log_file"], log_file);
  EXPECT_EQ(changed_body["http_proxy"], proxy_address());
  EXPECT_FALSE(proxy_journal().empty());
  EXPECT_EQ(file_text(log_file).find("secret"), std::string::npos);
  EXPECT_NE(file_text(log_file).find("Запуск Nimbarest"), std::string::npos);
}

// The calculation by id: started without waiting, its result and log
// fetched afterwards; the C functions reach the same operations.
TEST_F(RemoteSolveTest, AsyncStartThenResultAndLogById) {
  // Each calculation ends at its first status poll.
  start_stand_in(R"({"queued_polls": 0})");
  Owned<IModel> model = plan();
  const std::string mapping = folder() + "/names.txt";
  ::testing::internal::CaptureStdout();
  model->SolveRemoteAsync(mapping.c_str());
  const std::string printed = ::testing::internal::GetCapturedStdout();
  const std::string uid = model->GetCalcUID();
  ASSERT_EQ(uid.size(), 32u) << printed;
  EXPECT_TRUE(fs::is_empty(temp_folder()));
  EXPECT_EQ(file_text((service_calculation() / "plan.mps").string()).find("c2"), std::string::npos);

  ::testing::internal::CaptureStdout();
  Owned<ISolveResult> result = own(CreateSolveResult(uid.c_str(), mapping.c_str()));
  ::testing::internal::GetCapturedStdout();
  ASSERT_EQ(result->GetSolveResult(), success);
  EXPECT_DOUBLE_EQ(result->GetVariableValueByName("y"), 1.5);

  ::testing::internal::CaptureStdout();
  const char* log = model->GetRemoteSolveLog(uid.c_str());
  ::testing::internal::GetCapturedStdout();
  ASSERT_NE(log, nullptr) << model->GetErrorText();
  EXPECT_NE(std::string(log).find("Optimal objective 3"), std::string::npos) << log;

  VelquoraModel* c_model = Model_Create();
  Model_ReadMps(c_model, (folder() + "/plan.mps").c_str());
  Model_SetStringParam(c_model, "temp_folder_path", temp_folder().c_str());
  ::testing::internal::CaptureStdout();
  VelquoraSolveResult* c_result = Model_SolveRemote(c_model, "");
  const char* rejected = Model_GetRemoteSolveLog(c_model, "not-an-id");
  ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(rejected, nullptr);
  EXPECT_EQ(Model_GetErrorCode(c_model), -1);
  EXPECT_EQ(std::string(Model_GetErrorText(c_model)).rfind("Ошибка получения лога удаленных расчетов: ", 0), 0u);
  EXPECT_EQ(SolveResult_GetSolveResult(c_result), success);
  EXPECT_DOUBLE_EQ(SolveResult_GetVariableValueByName(c_result, "y"), 1.5);
  EXPECT_EQ(std::string(Model_GetCalcUID(c_model)).size(), 32u);
  SolveResult_Release(c_result);
  Model_Release(c_model);
}

// A decimal point that is a comma, for the C++ global locale alone.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
};

// A host program may switch to a comma locale at any time, the C one or
// the C++ global one: a remote solve and the result fetched by id read
// every number of the replies the same, and the request's numbers go out
// with a period.
TEST_F(RemoteSolveTest, NumbersReadTheSameUnderACommaLocale) {
  if (!make_comma_locale()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  start_stand_in(nlohmann::json{{"rules",
                                 {{{"method", "GET"},
                                   {"suffix", "/details"},
                                   {"action", "status"},
                                   {"status", 200},
                                   {"body", R"({"relative_gap": 0.125, "objective": 3.0, "best_bound": 2.875,
                                               "processed_nodes": 2, "iterations": 7.5, "solve_time": 1.5625e-2,
                                               "solution_status_v2": "optimal"})"}}}}}
                     .dump());
  const std::string saved = std::setlocale(LC_NUMERIC, nullptr);
  const std::function<bool()> switches[] = {
      [] { return std::setlocale(LC_NUMERIC, kCommaLocale) != nullptr && *std::localeconv()->decimal_point == ','; },
      [] {
        std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
        return true;
      },
  };
  for (std::size_t i = 0; i < std::size(switches); ++i) {
    SCOPED_TRACE(i);
    Owned<IModel> model = plan();
    model->SetDblParam("mip_rel_gap", 0.25);
    ASSERT_TRUE(switches[i]());
    Solved solved = solve(*model);
    ::testing::internal::CaptureStdout();
    Owned<ISolveResult> rebuilt = own(CreateSolveResult(model->GetCalcUID(), ""));
    const std::string printed = ::testing::internal::GetCapturedStdout();
    std::locale::global(std::locale::classic());
    std::setlocale(LC_NUMERIC, saved.c_str());
    for (ISolveResult* result : {solved.result.get(), rebuilt.get()}) {
      EXPECT_EQ(result->GetSolveResult(), success) << solved.printed << printed;
      EXPECT_EQ(result->GetRelativeGap(), 0.125);
      EXPECT_EQ(result->GetObjectiveFunctionValue(), 3.0);
      EXPECT_EQ(result->GetBestBoundValue(), 2.875);
      EXPECT_EQ(result->GetIterationsCount(), 7);
      EXPECT_EQ(result->GetSolveTime(), 0.015625);
      EXPECT_EQ(result->GetVariableValueByName("y"), 1.5);
    }
    const std::string body = requests("POST").at(2 * i)["body"];
    EXPECT_NE(body.find("\"gap\":0.25,"), std::string::npos) << body;
  }
}

struct FailureCase {
  const char* label;
  const char* scenario;
  const char* key;  // null: X_API_KEY unset
  int message;
  solve_result code;
  const char* shown = nullptr;  // what follows the message, when it tells
};

class RemoteSolveFailureTest : public RemoteSolveTest, public ::testing::WithParamInterface<FailureCase> {};

// Every failure gives a result with the printed text and the state text,
// leaves the model's error alone and the temporary folder empty.
TEST_P(RemoteSolveFailureTest, PrintsAndKeepsTheStateText) {
  const FailureCase failure = GetParam();
  start_stand_in(failure.scenario);
  if (failure.key == nullptr) {
    unsetenv("X_API_KEY");
  } else {
    setenv("X_API_KEY", failure.key, 1);
  }
  Owned<IModel> model = plan();
  model->SetIntParam("remote_timeout", 10);  // the least allowed
  Solved solved = solve(*model);
  EXPECT_EQ(model->GetErrorCode(), 0);
  EXPECT_EQ(solved.result->GetSolveResult(), failure.code);
  EXPECT_NE(solved.printed.find(catalog(failure.message)), std::string::npos) << solved.printed;
  if (failure.shown != nullptr) {
    EXPECT_NE(solved.printed.find(catalog(failure.message) + failure.shown), std::string::npos) << solved.printed;
  }
  if (failure.message != 178) {
    EXPECT_EQ(solved.printed.find(catalog(178)), std::string::npos) << solved.printed;
  }
  EXPECT_TRUE(fs::is_empty(temp_folder()));
  if (std::string(failure.label) == "ServiceError") {
    EXPECT_NE(solved.printed.find("Http result : 500"), std::string::npos) << solved.printed;
  }
  if (std::string(failure.label) == "StatusTimesOut") {
    EXPECT_NE(solved.printed.find(catalog(166) + catalog(170) + "Http result : 500"), std::string::npos)
        << solved.printed;
  }
  if (failure.key == nullptr) {
    EXPECT_STREQ(model->GetCalcUID(), "");
  }
}

INSTANTIATE_TEST_SUITE_P(
    Paths, RemoteSolveFailureTest,
    ::testing::Values(
        FailureCase{"KeyNotSet", "{}", nullptr, 169, remote_api_key_not_set},
        FailureCase{"InvalidKey", "{}", "wrong", 168, remote_invalid_api_key},
        FailureCase{"ServiceError",
                    R"({"rules": [{"method": "POST", "path": "/api/v1/calculations/", "action": "status",
                        "status": 500}]})",
                    "test-key", 170, fail},
        FailureCase{"ConnectionDropped",
                    R"({"rules": [{"method": "POST", "path": "/api/v1/calculations/", "action": "drop"}]})", "test-key",
                    178, fail},
        FailureCase{"MalformedReply",
                    R"({"rules": [{"method": "POST", "path": "/api/v1/calculations/", "action": "malformed_json"}]})",
                    "test-key", 178, fail},
        FailureCase{"StatusTimesOut",
                    R"({"rules": [{"method": "GET", "path": "/api/v1/calculations/", "action": "status",
                        "status": 500}]})",
                    "test-key", 170, fail},
        // The service's replies to a finished calculation, not the JSON they must be.
        FailureCase{"MalformedDetails",
                    R"({"rules": [{"method": "GET", "suffix": "/details", "action": "malformed_json"}]})", "test-key",
                    170, fail, "details at byte"},
        FailureCase{"MalformedStatusOfDone",
                    R"({"rules": [{"method": "GET", "suffix": "/status", "state": "done",
                        "action": "malformed_json"}]})",
                    "test-key", 170, fail, "status at byte"}),
    [](const auto& info) { return std::string(info.param.label); });

// The asynchronous start prints every failure with its text and keeps no id.
TEST_F(RemoteSolveTest, AsyncStartWithoutKeyKeepsNoId) {
  start_stand_in();
  unsetenv("X_API_KEY");
  Owned<IModel> model = plan();
  ::testing::internal::CaptureStdout();
  model->SolveRemoteAsync("");
  const std::string printed = ::testing::internal::GetCapturedStdout();
  EXPECT_EQ(model->GetErrorCode(), 0);
  EXPECT_NE(printed.find(catalog(170) + "api_key_not_set\n"), std::string::npos) << printed;
  EXPECT_STREQ(model->GetCalcUID(), "");
  EXPECT_TRUE(fs::is_empty(temp_folder()));
}

// A model that cannot be written sends nothing.
TEST_F(RemoteSolveTest, UnwritableMappingSendsNothing) {
  start_stand_in();
  Owned<IModel> model = plan();
  Solved solved = solve(*model, folder() + "/no/such/folder/names.txt");
  EXPECT_NE(model->GetErrorCode(), 0);
  EXPECT_EQ(solved.result->GetSolveResult(), fail);
  EXPECT_NE(solved.printed.find(catalog(170) + model->GetErrorText()), std::string::npos) << solved.printed;
  EXPECT_TRUE(journal().empty());
  EXPECT_TRUE(fs::is_empty(temp_folder()));
}

volatile sig_atomic_t recorded_signal = 0;
void record_signal(int signal_number) { recorded_signal = signal_number; }

// Interrupt during the wait: the stop request goes out once, the service
// ends the calculation, and the caller's own handler is back afterwards and
// learns of the interrupt once the wait has ended.
TEST_F(RemoteSolveTest, InterruptSendsTheStopRequestAndRestoresHandlers) {
  start_stand_in(R"({"queued_polls": 20})");
  struct sigaction own_action {};
  own_action.sa_handler = record_signal;
  sigaction(SIGINT, &own_action, nullptr);
  sigaction(SIGQUIT, &own_action, nullptr);
  Owned<IModel> model = plan();
  const pthread_t waiting = pthread_self();
  // A status poll shows the wait has begun, with its handlers in place.
  std::thread interrupter([this, waiting] {
    if (wait_for_request("GET", "/status")) pthread_kill(waiting, SIGINT);
  });
  recorded_signal = 0;
  Solved solved = solve(*model);
  interrupter.join();
  EXPECT_EQ(recorded_signal, SIGINT);
  EXPECT_EQ(solved.result->GetSolveResult(), remote_fail) << solved.printed;
  EXPECT_NE(solved.printed.find(catalog(165)), std::string::npos) << solved.printed;
  EXPECT_NE(solved.printed.find("error: STOPPED"), std::string::npos) << solved.printed;
  EXPECT_EQ(requests("PATCH").size(), 1u);
  for (int signal_number : {SIGINT, SIGQUIT}) {
    struct sigaction now {};
    sigaction(signal_number, nullptr, &now);
    EXPECT_EQ(now.sa_handler, record_signal);
    signal(signal_number, SIG_DFL);
  }
}

// A second interrupt ends the wait with a failed result, though the
// service keeps the calculation queued.
TEST_F(RemoteSolveTest, SecondInterruptEndsTheWait) {
  start_stand_in(R"({"queued_polls": 20, "rules": [{"method": "PATCH", "action": "status", "status": 200}]})");
  Owned<IModel> model = plan();
  const pthread_t waiting = pthread_self();
  // The first once the wait has begun, the second once the first was handled.
  std::thread interrupter([this, waiting] {
    if (!wait_for_request("GET", "/status")) return;
    pthread_kill(waiting, SIGQUIT);
    if (wait_for_request("PATCH", "")) pthread_kill(waiting, SIGQUIT);
  });
  Solved solved = solve(*model);
  interrupter.join();
  EXPECT_EQ(solved.result->GetSolveResult(), fail) << solved.printed;
  EXPECT_EQ(requests("PATCH").size(), 1u);
  struct sigaction now {};
  sigaction(SIGQUIT, nullptr, &now);
  EXPECT_EQ(now.sa_handler, SIG_DFL);
}

}  // namespace
}  // namespace velquora::test

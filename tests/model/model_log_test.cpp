// Where a model's messages go: a C++ callback, a C function with user data,
// or the console; and the local solve that this build does not provide.

#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "core/message_catalog.h"
#include "model/model_builder.h"
#include "model/model_impl.h"
#include "model/model_log_callback.h"
#include "velquora/c/model.h"
#include "velquora/log_callback.h"
#include "velquora/variable.h"

namespace velquora::cpp_impl {
namespace {

// The text of a catalog entry, to compare with logged messages.
std::string catalog(int index) { return MessageCatalog::get_message(index); }

// Keeps every text handed to Log, in order.
struct Recorder : ILogCallback {
  void Log(const char* text) override { texts.emplace_back(text); }
  std::vector<std::string> texts;
};

// Throws from Log, to show that the library catches what a callback throws.
struct Thrower : ILogCallback {
  void Log(const char*) override { throw std::runtime_error("caller's failure"); }
};

// Keeps the texts and the user data pointer of each call, to check that the pointer arrives
// unchanged.
struct CSink {
  std::vector<std::string> texts;
  std::vector<void*> data;
};

void c_sink(const char* text, void* user_data) {
  auto* sink = static_cast<CSink*>(user_data);
  sink->texts.emplace_back(text);
  sink->data.push_back(user_data);
}

// SetIntParam on a double option is refused with a logged error.
void log_one_error(IModel* model) { model->SetIntParam("time_limit", 1); }

// A logged error starts with catalog entry 72's text and names the refused option.
bool is_error_message(const std::string& text) {
  return text.rfind(catalog(72), 0) == 0 && text.find("time_limit") != std::string::npos;
}

// With a callback set, nothing reaches stdout; after SetLogCallback(nullptr) the console gets the
// message and the recorder gets no more.
TEST(ModelLog, CppCallbackReceivesFinishedTextsInsteadOfTheConsole) {
  ModelImpl* model = create_model();
  Recorder recorder;
  model->SetLogCallback(&recorder);
  testing::internal::CaptureStdout();
  log_one_error(model);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  ASSERT_EQ(recorder.texts.size(), 1u);
  EXPECT_TRUE(is_error_message(recorder.texts[0])) << recorder.texts[0];

  model->SetLogCallback(nullptr);
  testing::internal::CaptureStdout();
  log_one_error(model);
  EXPECT_TRUE(is_error_message(testing::internal::GetCapturedStdout()));
  EXPECT_EQ(recorder.texts.size(), 1u);
  model->Release();
}

// Each call, with a callback or with null, sets output_flag back to true, even after it was turned
// off.
TEST(ModelLog, InstallingOrRemovingACallbackSwitchesOutputOn) {
  ModelImpl* model = create_model();
  Recorder recorder;
  for (ILogCallback* callback : {static_cast<ILogCallback*>(&recorder), static_cast<ILogCallback*>(nullptr)}) {
    model->SetBoolParam("output_flag", false);
    model->SetLogCallback(callback);
    EXPECT_TRUE(model->GetBoolParam("output_flag"));
  }
  model->Release();
}

// The throw is not passed on to the caller.
TEST(ModelLog, CallbackExceptionsStayInsideTheLibrary) {
  ModelImpl* model = create_model();
  Thrower thrower;
  model->SetLogCallback(&thrower);
  EXPECT_NO_THROW(log_one_error(model));
  // The operation still reports its own failure.
  EXPECT_EQ(model->GetErrorCode(), -1);
  model->SetLogCallback(nullptr);
  model->Release();
}

// A second registration replaces the first, so only second receives the message, and one adapter
// is held for the model.
TEST(ModelLog, CFunctionGetsTextAndUserDataThroughOneAdapterPerModel) {
  VelquoraModel* model = Model_Create();
  CSink first, second;
  Model_SetLogCallbackFn(model, c_sink, &first);
  Model_SetLogCallbackFn(model, c_sink, &second);
  EXPECT_TRUE(holds_log_adapter(model));
  testing::internal::CaptureStdout();
  log_one_error(model);
  EXPECT_EQ(testing::internal::GetCapturedStdout(), "");
  EXPECT_TRUE(first.texts.empty());
  ASSERT_EQ(second.texts.size(), 1u);
  EXPECT_TRUE(is_error_message(second.texts[0]));
  EXPECT_EQ(second.data[0], &second);

  // A null function hands the messages back to the console.
  Model_SetLogCallbackFn(model, nullptr, nullptr);
  EXPECT_FALSE(holds_log_adapter(model));
  testing::internal::CaptureStdout();
  log_one_error(model);
  EXPECT_TRUE(is_error_message(testing::internal::GetCapturedStdout()));
  EXPECT_EQ(second.texts.size(), 1u);
  Model_Release(model);
}

// The address is kept before the release so that the adapter lookup can be asked about it
// afterwards.
TEST(ModelLog, ReleasingAModelFreesItsAdapter) {
  VelquoraModel* model = Model_Create();
  CSink sink;
  Model_SetLogCallbackFn(model, c_sink, &sink);
  const IModel* address = model;
  Model_Release(model);
  EXPECT_FALSE(holds_log_adapter(address));

  // Released through its own interface, a model frees its adapter too.
  VelquoraModel* direct = Model_Create();
  Model_SetLogCallbackFn(direct, c_sink, &sink);
  direct->Release();
  EXPECT_FALSE(holds_log_adapter(direct));

  // A model created after the releases gets a working adapter of its own.
  VelquoraModel* next = Model_Create();
  Model_SetLogCallbackFn(next, c_sink, &sink);
  EXPECT_TRUE(holds_log_adapter(next));
  log_one_error(next);
  EXPECT_EQ(sink.texts.size(), 1u);
  Model_Release(next);
  // Null models are ignored.
  Model_SetLogCallbackFn(nullptr, c_sink, &sink);
  Model_Release(nullptr);
}

// Solve and ComputeIis return null with catalog entry 367 and leave the model's variables as they
// were.
TEST(ModelLog, LocalSolveAndIisReportTheMissingEngine) {
  ModelImpl* model = create_model();
  model->AddVariable(continuous, "x", 0, 1, 1)->Release();
  model->AddVariable(continuous, "y", 0, 1, 1)->Release();
  // The variable count is kept to show that the refused solve does not change the model.
  const auto before = model->builder->model->variables.size();
  EXPECT_EQ(model->Solve(), nullptr);
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(std::string(model->GetErrorText()), catalog(367));
  model->SetName("m");
  EXPECT_EQ(model->ComputeIis(), nullptr);
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(std::string(model->GetErrorText()), catalog(367));
  EXPECT_EQ(model->builder->model->variables.size(), before);
  model->Release();
}

}  // namespace
}  // namespace velquora::cpp_impl

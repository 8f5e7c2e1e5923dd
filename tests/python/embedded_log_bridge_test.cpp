// The log bridge of the Python model classes, in an embedded interpreter:
// where each message goes, what a failing or a self-referring callable does.

#include <gtest/gtest.h>

#include <pybind11/embed.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "python/python_model.h"

namespace py = pybind11;
using PyModel = velquorapy::PythonModel<velquora::Model>;

PYBIND11_EMBEDDED_MODULE(bridge, m) {
  py::class_<PyModel>(m, "Model", velquorapy::gc_visible_model<PyModel>())
      .def(py::init<>())
      .def("read_mps", &PyModel::read_mps)
      .def("get_variables_count", &PyModel::get_variables_count)
      .def("set_bool_param", &PyModel::set_bool_param)
      .def("set_log_callback", &PyModel::set_log_callback);
}

namespace {

const char* const kMps = "NAME t\nROWS\n N obj\n L c1\nCOLUMNS\n x c1 1\nRHS\n rhs c1 1\nENDATA\n";
// Part of the error the model logs when a bool is set into a double option.
const char* const kLogged = "time_limit";

class LogBridge : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    static py::scoped_interpreter* interpreter = new py::scoped_interpreter();  // lives to exit
    (void)interpreter;
  }
  void SetUp() override {
    path_ = ::testing::TempDir() + ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".mps";
    std::ofstream(path_) << kMps;
    scope_ = py::dict(py::module_::import("__main__").attr("__dict__"));
    scope_["path"] = path_;
    py::exec(R"(
import io, sys, bridge
def provoke(m):
    # The model logs an error, then refuses the call.
    try:
        m.set_bool_param("time_limit", True)
    except RuntimeError:
        pass
def printed(run):
    out, sys.stdout = sys.stdout, io.StringIO()
    try:
        run()
        return sys.stdout.getvalue()
    finally:
        sys.stdout = out
)", scope_);
  }
  void TearDown() override { std::remove(path_.c_str()); }

  py::object eval(const char* expression) { return py::eval(expression, scope_); }
  void exec(const char* code) { py::exec(code, scope_); }

  std::string path_;
  py::dict scope_;
};

TEST_F(LogBridge, WithoutCallablePrintsWhileLogToConsoleIsOn) {
  exec("m = bridge.Model()\nloud = printed(lambda: provoke(m))\n"
       "m.set_bool_param('log_to_console', False)\nquiet = printed(lambda: provoke(m))");
  const std::string loud = eval("loud").cast<std::string>();
  EXPECT_NE(loud.find(kLogged), std::string::npos) << loud;
  EXPECT_EQ(loud.back(), '\n');
  EXPECT_EQ(loud.find("\n\n"), std::string::npos) << "a line end was added";
  EXPECT_EQ(eval("quiet").cast<std::string>(), "");
}

TEST_F(LogBridge, CallableGetsEveryMessageInsteadOfTheConsole) {
  exec("got = []\nm = bridge.Model()\nm.set_log_callback(got.append)\nprobe = list(got)\n"
       "shown = printed(lambda: provoke(m))\n"
       "m.set_log_callback(None)\nafter_clear = printed(lambda: provoke(m))");
  EXPECT_TRUE(eval("probe == ['']").cast<bool>());
  EXPECT_EQ(eval("shown").cast<std::string>(), "");
  const std::string messages = eval("''.join(got)").cast<std::string>();
  EXPECT_NE(messages.find(kLogged), std::string::npos);
  EXPECT_TRUE(eval("all(isinstance(t, str) for t in got)").cast<bool>());
  EXPECT_EQ(eval("after_clear").cast<std::string>(), messages);
}

TEST_F(LogBridge, RefusedCallableKeepsTheFormerOne) {
  exec("got = []\nm = bridge.Model()\nm.set_log_callback(got.append)\n"
       "try:\n    m.set_log_callback(42)\n    error = None\nexcept TypeError as e:\n    error = e\n"
       "provoke(m)");
  EXPECT_FALSE(eval("error is None").cast<bool>());
  EXPECT_GT(eval("len(got)").cast<int>(), 1);
}

TEST_F(LogBridge, RaisingCallableReachesTheUnraisableHookAndLoggingGoesOn) {
  exec(R"(
seen = []
sys.unraisablehook = lambda u: seen.append(u.exc_value)
calls = []
def failing(text):
    calls.append(text)
    if text:
        raise ValueError("from the callback")
m = bridge.Model()
m.set_log_callback(failing)
provoke(m)
provoke(m)
m.read_mps(path)  # runs without the lock, the library's file messages go to the console
sys.unraisablehook = sys.__unraisablehook__
)");
  EXPECT_EQ(eval("m.get_variables_count()").cast<int>(), 1);
  EXPECT_GE(eval("len(calls)").cast<int>(), 3);  // the probe and both errors
  EXPECT_EQ(eval("len(seen)").cast<int>(), eval("len(calls) - 1").cast<int>());
  EXPECT_TRUE(eval("all(isinstance(e, ValueError) for e in seen)").cast<bool>());
}

TEST_F(LogBridge, MessageOfAnUnlockedCallTakesTheLockOnTheCallingThread) {
  PyModel model;
  std::vector<std::pair<bool, std::thread::id>> calls;
  model.set_log_callback(py::cpp_function([&](const std::string&) {
    calls.emplace_back(PyGILState_Check() != 0, std::this_thread::get_id());
  }));
  const bool locked_inside = velquorapy::released([&] {
    EXPECT_THROW(model.velquora::Model::set_bool_param("time_limit", true), velquora::velquora_exception);
    return PyGILState_Check() != 0;
  });
  EXPECT_FALSE(locked_inside);
  ASSERT_EQ(calls.size(), 2u);  // the probe and the logged error
  for (const auto& [locked, thread] : calls) {
    EXPECT_TRUE(locked);
    EXPECT_EQ(thread, std::this_thread::get_id());
  }
}

TEST_F(LogBridge, ModelReferredToByItsCallableIsCollected) {
  exec(R"(
import gc, weakref
class Holder:
    def __init__(self):
        self.model = bridge.Model()
        self.model.set_log_callback(self.log)
    def log(self, text):
        pass
holder = Holder()
ref = weakref.ref(holder)
del holder
gc.collect()
)");
  EXPECT_TRUE(eval("ref() is None").cast<bool>());
}

}  // namespace

// What Python tests cannot watch: a model message logged while the calling
// thread runs without the interpreter lock takes the lock, on that thread,
// for the callable. (The Python tests cover where messages go.)

#include <gtest/gtest.h>

#include <pybind11/embed.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "python/python_model.h"

namespace py = pybind11;

namespace {

TEST(LogBridge, MessageOfAnUnlockedCallTakesTheLockOnTheCallingThread) {
  py::scoped_interpreter interpreter;
  velquorapy::PythonModel<velquora::Model> model;
  std::vector<std::pair<bool, std::thread::id>> calls;
  model.set_log_callback(py::cpp_function(
      [&](const std::string&) { calls.emplace_back(PyGILState_Check() != 0, std::this_thread::get_id()); }));
  const bool locked_inside = velquorapy::released([&] {
    // The model logs the refused type, then fails.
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

}  // namespace

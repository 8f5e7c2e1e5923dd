#pragma once

// A local solver engine of the tests' own: it reports what the test scripted
// (outcome, error text, solution, run information, IIS record and its names)
// and counts its releases. Installed for the life of a TestEngineScope.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "solving/local_engine.h"

namespace velquora::test {

using cpp_impl::EngineNameStorage;
using cpp_impl::LocalEngine;
using cpp_impl::LocalRunInfo;
using cpp_impl::UniversalSolution;

struct EngineScript {
  bool succeeds = true;
  std::string error_text;
  UniversalSolution solution;
  LocalRunInfo run_info;
  std::shared_ptr<record::Model> iis_model;
  std::vector<std::string> names;
  int made = 0;
  int released = 0;
};

inline EngineScript& engine_script() {
  static EngineScript script;
  return script;
}

class TestEngine final : public LocalEngine {
 public:
  bool run() override { return engine_script().succeeds; }
  bool run_iis() override { return engine_script().succeeds; }
  std::string error_text() override { return engine_script().error_text; }
  UniversalSolution take_solution() override { return engine_script().solution; }
  LocalRunInfo run_info() override { return engine_script().run_info; }
  std::shared_ptr<record::Model> take_iis_model() override { return std::move(engine_script().iis_model); }
  EngineNameStorage& name_storage() override {
    storage_.names = engine_script().names;
    return storage_;
  }
  void release() override {
    ++engine_script().released;
    delete this;
  }

 private:
  EngineNameStorage storage_;
};

inline LocalEngine* make_test_engine(cpp_impl::ModelImpl&) {
  ++engine_script().made;
  return new TestEngine;
}

// Installs the test engine with a fresh script; removes it again.
struct TestEngineScope {
  TestEngineScope() {
    engine_script() = EngineScript{};
    cpp_impl::install_local_engine_source(&make_test_engine);
  }
  ~TestEngineScope() { cpp_impl::install_local_engine_source(nullptr); }
  TestEngineScope(const TestEngineScope&) = delete;
  TestEngineScope& operator=(const TestEngineScope&) = delete;
};

}  // namespace velquora::test

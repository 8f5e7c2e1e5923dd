#pragma once

// The seam for a local solver engine. The library ships none: the source of
// engines is empty unless something inside the process installs one, so
// Solve and ComputeIis fail with the catalog's "not provided" message. The
// installer is internal (not exported); tests install an engine of their own.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "files/solution_file.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelImpl;

// The engine's model status codes that the results know; any other code is
// the engine's own.
enum EngineStatus : std::int32_t {
  kEngineOptimal = 6,
  kEngineOptimalWithinGap = 7,
  kEngineInfeasible = 8,
  kEngineInfeasibleOrUnbounded = 9,
  kEngineUnbounded = 10,
  kEngineFirstStopped = 11,
  kEngineLastStopped = 16,
  kEngineFeasible = 18,
  kEngineImprecise = 19,
};

// What an engine reports of its last run. The meaning of model_status is the
// engine's; the results map the codes they know.
struct LocalRunInfo {
  double objective_value = 0.0;
  double best_bound = 0.0;
  double relative_gap = 0.0;
  std::int64_t node_count = 0;
  std::int32_t iteration_count = 0;
  std::int32_t model_status = 0;
  double run_time = 0.0;
  bool iis_minimal = false;
  std::int32_t iis_constraint_count = 0;
  std::int32_t iis_bound_count = 0;
  double iis_time = 0.0;
};

// The names an engine's IIS record refers to: every name id of the record is
// a position in `names` (-1 no name). Guarded by `mutex`, which the engine may
// also hold while it works.
struct EngineNameStorage {
  std::mutex mutex;
  std::vector<std::string> names;
};

// One engine for one model and one run. Ended by release(), never deleted.
class LocalEngine {
 public:
  // Solves the model; false after a failure.
  virtual bool run() = 0;
  // Computes an irreducible infeasible subsystem; false after a failure.
  virtual bool run_iis() = 0;
  // After a failed run: the engine's own text, empty when it has none.
  virtual std::string error_text() = 0;
  // After a successful run.
  virtual UniversalSolution take_solution() = 0;
  virtual LocalRunInfo run_info() = 0;
  virtual std::shared_ptr<record::Model> take_iis_model() = 0;
  virtual EngineNameStorage& name_storage() = 0;
  virtual void release() = 0;

 protected:
  ~LocalEngine() = default;
};

// Makes the engine for a model, or null when there is none.
using LocalEngineSource = LocalEngine* (*)(ModelImpl& model);

// Installs the process's engine source; null (the default) for none.
void install_local_engine_source(LocalEngineSource source);

struct LocalEngineRelease {
  void operator()(LocalEngine* engine) const { engine->release(); }
};
using LocalEngineHandle = std::unique_ptr<LocalEngine, LocalEngineRelease>;

// The engine for the model; fails with kLocalSolvingMessage when the process
// has none.
LocalEngineHandle fail_local_solving(ModelImpl& model);

// Fails with the engine's error text after a failed run, or with catalog
// entry `fallback_message` when the engine gives none.
[[noreturn]] void fail_engine_run(LocalEngine& engine, int fallback_message);

}  // namespace velquora::cpp_impl

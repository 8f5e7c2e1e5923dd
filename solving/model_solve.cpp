// The model's solving operations. They sit above the model: solving needs
// the model's builder and, remotely, the calculation-service client.

#include <mutex>
#include <string>
#include <vector>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "core/format.h"
#include "model/model_impl.h"
#include "solving/compute_iis_result_local.h"
#include "solving/local_engine.h"
#include "solving/solve_result_local.h"

namespace velquora::cpp_impl {

namespace {

// Operations whose machinery this build does not contain yet.
std::string unavailable_text(const char* operation) {
  return format_string("Операция %s недоступна в данной версии", operation);
}

[[noreturn]] void fail_unavailable(const char* operation) { throw_error("%s", unavailable_text(operation).c_str()); }

}  // namespace

ISolveResult* ModelImpl::Solve() {
  return guarded(this, nullptr, [&]() -> ISolveResult* {
    LocalEngineHandle engine = fail_local_solving(*this);
    if (!engine->run()) fail_engine_run(*engine, kSolveStartMessage);
    return new SolveResultLocal(builder, *engine);
  });
}

IComputeIisResult* ModelImpl::ComputeIis() {
  return guarded(this, nullptr, [&]() -> IComputeIisResult* {
    LocalEngineHandle engine = fail_local_solving(*this);
    if (!engine->run_iis()) fail_engine_run(*engine, kIisStartMessage);
    std::vector<std::string> names;
    {
      EngineNameStorage& storage = engine->name_storage();
      std::lock_guard<std::mutex> lock(storage.mutex);
      names = std::move(storage.names);
    }
    return new ComputeIisResultLocal(engine->run_info(), engine->take_iis_model(), names);
  });
}

// Remote calculations come with the cloud client.
ISolveResult* ModelImpl::SolveRemote(const char*) {
  return guarded(this, nullptr, []() -> ISolveResult* { fail_unavailable("SolveRemote"); });
}

void ModelImpl::SolveRemoteAsync(const char*) {
  guarded(this, [] { fail_unavailable("SolveRemoteAsync"); });
}

const char* ModelImpl::GetRemoteSolveLog(const char*) {
  return guarded(this, nullptr, []() -> const char* {
    throw_catalog_error(kRemoteLogMessage, unavailable_text("GetRemoteSolveLog").c_str());
  });
}

}  // namespace velquora::cpp_impl

// The model's solving operations. They sit above the model: solving needs
// the model's builder and, remotely, the calculation-service client.

#include <string>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "core/format.h"
#include "model/model_impl.h"

namespace velquora::cpp_impl {

namespace {

// Operations whose machinery this build does not contain yet.
std::string unavailable_text(const char* operation) {
  return format_string("Операция %s недоступна в данной версии", operation);
}

[[noreturn]] void fail_unavailable(const char* operation) { throw_error("%s", unavailable_text(operation).c_str()); }

// There is no local solver engine in this library.
[[noreturn]] void fail_local_solving() { throw_catalog_error(kLocalSolvingMessage); }

}  // namespace

ISolveResult* ModelImpl::Solve() {
  return guarded(this, nullptr, []() -> ISolveResult* { fail_local_solving(); });
}

IComputeIisResult* ModelImpl::ComputeIis() {
  return guarded(this, nullptr, []() -> IComputeIisResult* { fail_local_solving(); });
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

// The model's solving operations. They sit above the model: solving needs
// the model's builder and, remotely, the calculation-service client.

#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include <boost/system/system_error.hpp>

#include "cloud/launch_parameters.h"
#include "cloud/remote_error.h"
#include "cloud/service/calculation_log.h"
#include "cloud/service/client_state.h"
#include "cloud/service/stop_signals.h"
#include "cloud/session_log.h"
#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "core/message_catalog.h"
#include "files/names/names_mapping.h"
#include "model/model_impl.h"
#include "solving/compute_iis_result_local.h"
#include "solving/local_engine.h"
#include "solving/remote_start.h"
#include "solving/remote_wait.h"
#include "solving/solve_result_local.h"
#include "solving/solve_result_remote.h"

namespace velquora::cpp_impl {

namespace {

// Seconds the log request of GetRemoteSolveLog may take.
constexpr std::int32_t kRemoteLogTimeout = 60;

std::string text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// What a remote start shows before its request goes out.
void print_remote_start() {
  MessageCatalog::apply_locale();
  print_start_banner();
  print_launch_parameters();
  session_log_catalog_message(kSendingRequestMessage);
}

// The failure of a remote request: a network failure, or the failure's text
// (the key failures also becoming `state_text` when it is given).
template <class Body>
void report_remote_failures(Body&& body, std::string* state_text) {
  try {
    body();
  } catch (const boost::system::system_error&) {
    session_log_catalog_message(kNetworkErrorMessage);
  } catch (const std::exception& failure) {
    if (state_text != nullptr) {
      report_remote_error(failure.what(), *state_text);
    } else {
      session_log_write(std::string(MessageCatalog::get_message(kRemoteErrorPrefixMessage)) + failure.what() + "\n");
    }
  }
}

// The calculation request and the uploads. A stop signal abandons them; a
// calculation the service has already made is asked to stop.
void start_calculation(RemoteStart& start) {
  start.check_files();
  try {
    start.client().init_calculation();
  } catch (const nimbarest::StopRequested&) {
    if (!nimbarest::client_state().calc_uid.empty()) send_stop_request();
    throw;
  }
}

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

// Failures of a remote start are printed and end up in the result's state
// text; only a failed model write also stays on the model as its error.
ISolveResult* ModelImpl::SolveRemote(const char* name_mapping_file) {
  return guarded(this, nullptr, [&]() -> ISolveResult* {
    const std::string mapping = text_or_empty(name_mapping_file);
    nimbarest::RemoteResultData final_data;
    final_data.solution.write_zeroes = true;
    RemoteStart start(*this, mapping);
    print_remote_start();
    report_remote_failures(
        [&] {
          start_calculation(start);
          final_data = wait_for_calculation();
        },
        &final_data.state_text);
    calc_uid = nimbarest::client_state().calc_uid;
    auto result = std::make_unique<SolveResultRemote>(builder, final_data);
    result->map_names(mapping);
    return result.release();
  });
}

void ModelImpl::SolveRemoteAsync(const char* name_mapping_file) {
  guarded(this, [&] {
    RemoteStart start(*this, text_or_empty(name_mapping_file));
    print_remote_start();
    report_remote_failures([&] { start_calculation(start); }, nullptr);
    calc_uid = nimbarest::client_state().calc_uid;
  });
}

const char* ModelImpl::GetRemoteSolveLog(const char* id) {
  return guarded(this, nullptr, [&]() -> const char* {
    try {
      nimbarest::Client client(remote_settings);
      remote_log = nimbarest::get_calculation_log(text_or_empty(id), 0, kRemoteLogTimeout);
    } catch (const std::exception& failure) {
      throw_catalog_error(kRemoteLogMessage, failure.what());
    }
    return remote_log.c_str();
  });
}

}  // namespace velquora::cpp_impl

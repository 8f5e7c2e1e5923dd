#pragma once

// The client of the calculation service for one remote operation: it sets
// up the process-wide client state from a model's settings, owns the
// temporary files of a remote start and sends the calculation request with
// the uploads. The requests that address a calculation afterwards are in
// service_requests.h and calculation_log.h.
//
// The client state is process-wide, so remote operations of one process run
// one after the other: a client holds the remote-operation lock for its
// whole life. A caller that must hold it earlier (to write the files a
// client then owns) takes a RemoteOperationLock itself and hands it over.
// The stop request never takes it.

#include <memory>
#include <mutex>
#include <string>

#include "cloud/temporary_path.h"
#include "core/remote_settings.h"

namespace nimbarest {

// Held while a remote operation runs; waits for the one before to end. Not
// reentrant: a thread that holds one must hand it over, not take another.
class RemoteOperationLock {
 public:
  RemoteOperationLock();

 private:
  std::unique_lock<std::mutex> lock_;
};

class Client {
 public:
  // Copies `settings` into the client state (unless they are the state's
  // own), clears the calculation id and upload data, sets the console
  // switch ("log_to_console", true when absent), opens "log_file" for
  // appending (the model's logger writes to the same file; a file that
  // cannot be opened leaves the output on the console) or closes the
  // stream of an earlier client when none is named, and takes the address
  // from NIMBAREST_TEST_SERVER_ADDRESS when that is set, saying so.
  Client(std::unique_ptr<velquora::cpp_impl::TemporaryPath> model_file,
         const velquora::cpp_impl::CalculationSettings& settings,
         std::unique_ptr<velquora::cpp_impl::TemporaryPath> start_file,
         RemoteOperationLock lock = RemoteOperationLock());
  // A client without files: a log or a result fetched by calculation id.
  explicit Client(const velquora::cpp_impl::CalculationSettings& settings,
                  RemoteOperationLock lock = RemoteOperationLock());

  // Closes the log file: it belongs to this operation only.
  ~Client();

  Client(const Client&) = delete;
  Client& operator=(const Client&) = delete;

  // Sends the calculation request (retried only while it cannot have
  // reached the service), stores the calculation id, upload address and
  // form fields of the reply, then uploads the start file and the model
  // file (gzip-compressed), each removed when its upload ends. A stop
  // signal once the request is out still lets its reply be read (a second
  // one cuts it short), then ends the call with StopRequested and the id
  // stored. Failures: std::logic_error "api_key_not_set";
  // std::runtime_error "invalid_api_key", "Http result : <status>", the cannot-start text after three failed
  // connections, an invalid calculation id, and the upload's failures; boost::system::system_error for a failure once
  // the request was sent and for a reply that is not the JSON object it must be.
  void init_calculation();

 private:
  RemoteOperationLock lock_;  // first: held before the state is touched
  std::unique_ptr<velquora::cpp_impl::TemporaryPath> model_file_;
  std::unique_ptr<velquora::cpp_impl::TemporaryPath> start_file_;
};

// The settings of a client that addresses a calculation by id alone: the
// default service address, and "http_proxy" from VELQUORA_HTTP_PROXY when
// that is set.
velquora::cpp_impl::CalculationSettings settings_for_calculation_id();

}  // namespace nimbarest

#pragma once

// The wait of a remote solve for the end of its calculation, and the
// downloads once it is done.

#include "cloud/service/remote_result_data.h"

namespace velquora::cpp_impl {

// Polls the client's calculation every 3 seconds, printing its progress
// and log, until the service reports "error" or "done" with the whole log;
// then downloads result and details (a failed read of the last log part is
// only a warning). Runs inside the operation's stop-signal scope: the first
// signal cuts the pending request short and sends the stop request at once,
// a second one ends the wait with nothing but an empty state text. Polls
// failing for longer than "remote_timeout" seconds end it with the time-out
// text and the failure thrown on; download failures are thrown as they come.
// A status or details reply that is not the JSON it must be leaves as
// std::runtime_error with the reply's fault.
nimbarest::RemoteResultData wait_for_calculation();

// Sends the stop request for the client's calculation; a failure is
// printed, a further signal cuts it short.
void send_stop_request();

}  // namespace velquora::cpp_impl

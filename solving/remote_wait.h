#pragma once

// The wait of a remote solve for the end of its calculation, and the
// downloads once it is done.

#include "cloud/service/remote_result_data.h"

namespace velquora::cpp_impl {

// Polls the client's calculation every 3 seconds, printing its progress
// and log, until the service reports "error" or "done" with the whole log;
// then downloads result and details. While it waits, interrupt and quit
// only count (the previous actions are back when it returns, on every
// path): the first sends the stop request, a second ends the wait with
// nothing but an empty state text. Polls failing for longer than
// "remote_timeout" seconds end it with the time-out text and the failure
// thrown on; download failures are thrown as they come.
nimbarest::RemoteResultData wait_for_calculation();

}  // namespace velquora::cpp_impl

#pragma once

#include <string>

namespace velquora::cpp_impl {

// Prints the failure of a remote request through the client's printer. The
// two key failures ("invalid_api_key", "api_key_not_set") also become the
// status text, from which the result code is taken; any other failure leaves
// the status text alone.
void report_remote_error(const std::string& failure, std::string& status);

}  // namespace velquora::cpp_impl

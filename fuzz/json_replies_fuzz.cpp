#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <exception>
#include <string>

#include <boost/system/system_error.hpp>

#include "cloud/service/calculation_reply.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/remote_result_data.h"
#include "cloud/transport/reply_error.h"

namespace {

// Whether the failure is the JSON reader's refusal of the reply as a whole
// (not the refusal of one member by a reader).
bool refused_as_json(const std::exception_ptr& failure) {
  if (!failure) return false;
  try {
    std::rethrow_exception(failure);
  } catch (const boost::system::system_error& error) {
    return error.code().category() == nimbarest::reply_error_category() &&
           error.code() != make_error_code(nimbarest::ReplyError::not_a_string);
  } catch (const std::exception&) {
  }
  return false;
}

template <class Read>
std::exception_ptr failure_of(Read read) {
  try {
    read();
  } catch (const std::exception&) {
    return std::current_exception();
  }
  return nullptr;
}

}  // namespace

// The readers of the calculation reply, the status and the details on any
// bytes: each reads them or throws, none crashes or overflows its stack, all
// three agree on whether the bytes are a JSON reply at all, and none takes
// bytes with a NUL among them (no JSON text holds one) for one.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string body(reinterpret_cast<const char*>(data), size);
  const bool calculation = refused_as_json(failure_of([&] { nimbarest::parse_calculation_reply(body); }));
  nimbarest::CalculationStatus status;
  const std::exception_ptr status_failure = failure_of([&] { status.parse(body); });
  if (!status_failure) status.state_text();
  const bool details = refused_as_json(failure_of([&] {
    nimbarest::RemoteResultData result;
    nimbarest::read_details(result, body);
  }));
  if (calculation != refused_as_json(status_failure) || calculation != details) std::abort();
  if (!calculation && body.find('\0') != std::string::npos) std::abort();
  return 0;
}

#pragma once

// Errors of a service reply that is not the JSON it must be. They travel as
// boost::system::system_error, the type of network failures; the remote
// solve tells a calculation's refused status or details apart.

#include <boost/system/error_code.hpp>
#include <boost/system/system_error.hpp>

namespace nimbarest {

enum class ReplyError {
  empty = 1,
  malformed,
  not_an_object,
  not_a_string,
  too_large,
  too_deep,
};

const boost::system::error_category& reply_error_category();

boost::system::error_code make_error_code(ReplyError error);

// Throws the error as boost::system::system_error, `detail` in its text.
[[noreturn]] void throw_reply_error(ReplyError error, const std::string& detail);

}  // namespace nimbarest

namespace boost::system {
template <>
struct is_error_code_enum<nimbarest::ReplyError> : std::true_type {};
}  // namespace boost::system

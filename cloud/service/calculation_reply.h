#pragma once

// The service's reply to a calculation request: the calculation id, the
// upload address and the form fields the upload must carry.

#include <map>
#include <string>

namespace nimbarest {

struct CalculationReply {
  std::string calc_uid;
  std::string url;
  std::map<std::string, std::string> upload_fields;
};

// Reads every member of the reply object and of the objects nested in it,
// in document order (array elements are not visited): string "calc_uid" and
// "url", and the form fields "key", "policy" and "x-amz-*", a name met twice
// keeping its first value. A reply that JsonReply refuses and a form field
// that is not a string throw boost::system::system_error (ReplyError).
CalculationReply parse_calculation_reply(const std::string& body);

}  // namespace nimbarest

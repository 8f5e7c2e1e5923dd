#include "cloud/transport/reply_error.h"

#include <string>

namespace nimbarest {

namespace {

class ReplyErrorCategory final : public boost::system::error_category {
 public:
  const char* name() const noexcept override { return "nimbarest.reply"; }

  std::string message(int value) const override {
    switch (static_cast<ReplyError>(value)) {
      case ReplyError::empty: return "the service sent an empty reply";
      case ReplyError::malformed: return "the service's reply is not well-formed JSON";
      case ReplyError::not_an_object: return "the service's reply is not a JSON object";
      case ReplyError::not_a_string: return "a member of the service's reply is not a string";
      case ReplyError::too_large: return "the service's reply is larger than a reply of its kind can be";
      case ReplyError::too_deep: return "the service's reply is nested deeper than a reply of its kind can be";
    }
    return "unknown reply error";
  }
};

}  // namespace

const boost::system::error_category& reply_error_category() {
  // Never freed: a request may still fail while the process exits.
  static const ReplyErrorCategory& category = *new ReplyErrorCategory();
  return category;
}

boost::system::error_code make_error_code(ReplyError error) {
  return {static_cast<int>(error), reply_error_category()};
}

void throw_reply_error(ReplyError error, const std::string& detail) {
  throw boost::system::system_error(make_error_code(error), detail);
}

}  // namespace nimbarest

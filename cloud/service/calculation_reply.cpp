#include "cloud/service/calculation_reply.h"

#include <vector>

#include <nlohmann/json.hpp>

#include "cloud/transport/reply_error.h"

namespace nimbarest {

namespace {

using Json = nlohmann::ordered_json;

bool is_form_field(const std::string& name) {
  return name == "key" || name == "policy" || name.compare(0, 6, "x-amz-") == 0;
}

void take_member(const std::string& name, const Json& value, CalculationReply& reply) {
  if (is_form_field(name)) {
    if (!value.is_string()) throw_reply_error(ReplyError::not_a_string, "member \"" + name + "\"");
    reply.upload_fields.emplace(name, value.get<std::string>());
  } else if (value.is_string()) {
    if (name == "calc_uid") reply.calc_uid = value.get<std::string>();
    if (name == "url") reply.url = value.get<std::string>();
  }
}

}  // namespace

CalculationReply parse_calculation_reply(const std::string& body) {
  if (body.empty()) throw_reply_error(ReplyError::empty, "calculation request");
  Json root;
  try {
    root = Json::parse(body);
  } catch (const Json::exception& error) {
    throw_reply_error(ReplyError::malformed, error.what());
  }
  if (!root.is_object()) throw_reply_error(ReplyError::not_an_object, "calculation request");

  // An explicit stack: the nesting depth is the service's to choose.
  struct Level {
    Json::const_iterator next, end;
  };
  CalculationReply reply;
  std::vector<Level> levels{{root.cbegin(), root.cend()}};
  while (!levels.empty()) {
    Level& level = levels.back();
    if (level.next == level.end) {
      levels.pop_back();
      continue;
    }
    const auto member = level.next++;
    take_member(member.key(), member.value(), reply);
    if (member->is_object()) levels.push_back({member->cbegin(), member->cend()});
  }
  return reply;
}

}  // namespace nimbarest

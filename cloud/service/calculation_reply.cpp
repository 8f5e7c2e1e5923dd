/*
 * Builds a CalculationReply from the service's JSON by walking the flat member list that JsonReply
 * produces and sorting each member by its name.
 */
#include "cloud/service/calculation_reply.h"

#include "cloud/service/json_reply.h"
#include "cloud/transport/reply_error.h"

namespace nimbarest {

namespace {

bool is_form_field(const std::string& name) {
  // The prefix test matches any name beginning with "x-amz-", at any depth the member list
  // reaches.
  return name == "key" || name == "policy" || name.compare(0, 6, "x-amz-") == 0;
}

void take_member(const JsonMember& member, CalculationReply& reply) {
  const bool is_string = member.kind == JsonMember::Kind::string;
  if (is_form_field(member.name)) {
    if (!is_string) throw_reply_error(ReplyError::not_a_string, "member \"" + member.name + "\"");
    reply.upload_fields.emplace(member.name, member.text);
  } else if (is_string) {
    // A calc_uid or url that is not a string is passed over and leaves the field empty, and
    // check_calculation_id then refuses an empty id.
    if (member.name == "calc_uid") reply.calc_uid = member.text;
    if (member.name == "url") reply.url = member.text;
  }
}

}  // namespace

CalculationReply parse_calculation_reply(const std::string& body) {
  const JsonReply json(body, "calculation request");
  CalculationReply reply;
  for (const JsonMember& member : json.members()) take_member(member, reply);
  return reply;
}

}  // namespace nimbarest

#include "cloud/service/json_reply.h"

#include <boost/property_tree/exceptions.hpp>
#include <boost/property_tree/ptree.hpp>
#include <nlohmann/json.hpp>

#include "cloud/transport/reply_error.h"

namespace nimbarest {

namespace {

using Json = nlohmann::json;

// The parser hands a number over with the C locale's decimal point (a byte
// of it) in place of the '.' the reply holds: the text goes back to what was
// sent, so it reads the same whatever the process's locale.
std::string as_sent(std::string number) {
  for (char& c : number) {
    if ((c < '0' || c > '9') && c != '-' && c != '+' && c != 'e' && c != 'E') c = '.';
  }
  return number;
}

// Events of the library's iterative parser, turned into the member list.
// Nothing is built but the list, and the nesting is counted here: the
// parser's own stack has no bound.
class MemberCollector {
 public:
  explicit MemberCollector(std::vector<JsonMember>& members) : members_(members) {}

  bool null() { return value(JsonMember::Kind::literal, "null"); }
  bool boolean(bool flag) { return value(JsonMember::Kind::literal, flag ? "true" : "false"); }
  bool number_integer(Json::number_integer_t number) { return value(JsonMember::Kind::number, std::to_string(number)); }
  bool number_unsigned(Json::number_unsigned_t number) {
    return value(JsonMember::Kind::number, std::to_string(number));
  }
  bool number_float(Json::number_float_t, const std::string& written) {
    return value(JsonMember::Kind::number, as_sent(written));
  }
  bool string(std::string& text) { return value(JsonMember::Kind::string, std::move(text)); }
  bool binary(Json::binary_t&) { return false; }
  bool start_object(std::size_t) { return open(false); }
  bool start_array(std::size_t) { return open(true); }
  bool end_object() { return close(); }
  bool end_array() { return close(); }
  bool key(std::string& name) {
    key_ = std::move(name);
    return true;
  }
  bool parse_error(std::size_t position, const std::string&, const nlohmann::detail::exception&) {
    error_ = ReplyError::malformed;
    position_ = position;
    return false;
  }

  ReplyError error() const { return error_; }
  std::size_t position() const { return position_; }

 private:
  struct Level {
    bool array;
    bool listed;  // its members are listed
  };

  bool value(JsonMember::Kind kind, std::string text) {
    if (levels_.empty()) return refuse(ReplyError::not_an_object);
    const Level& level = levels_.back();
    if (!level.array && level.listed) {
      members_.push_back({static_cast<int>(levels_.size()), std::move(key_), kind, std::move(text)});
    }
    return true;
  }

  bool open(bool array) {
    if (levels_.empty()) {
      if (array) return refuse(ReplyError::not_an_object);
      levels_.push_back({false, true});
      return true;
    }
    if (static_cast<int>(levels_.size()) == kJsonReplyDepthLimit) return refuse(ReplyError::too_deep);
    const bool listed = !levels_.back().array && levels_.back().listed;
    value(array ? JsonMember::Kind::array : JsonMember::Kind::object, "");
    levels_.push_back({array, listed});
    return true;
  }

  bool close() {
    levels_.pop_back();
    return true;
  }

  bool refuse(ReplyError error) {
    error_ = error;
    return false;
  }

  std::vector<JsonMember>& members_;
  std::vector<Level> levels_;
  std::string key_;
  ReplyError error_ = ReplyError::malformed;
  std::size_t position_ = 0;
};

[[noreturn]] void throw_malformed(const char* request, std::size_t position) {
  throw_reply_error(ReplyError::malformed, std::string(request) + " at byte " + std::to_string(position));
}

}  // namespace

JsonReply::JsonReply(std::string_view body, const char* request) {
  if (body.empty()) throw_reply_error(ReplyError::empty, request);
  if (body.size() > kJsonReplyBodyLimit) throw_reply_error(ReplyError::too_large, request);
  // The parser ends the text at a NUL byte, which well-formed JSON never
  // holds: what followed it would go unread.
  const std::size_t nul = body.find('\0');
  if (nul != std::string_view::npos) throw_malformed(request, nul);
  MemberCollector collector(members_);
  if (!Json::sax_parse(body.begin(), body.end(), &collector)) {
    if (collector.error() == ReplyError::malformed) throw_malformed(request, collector.position());
    throw_reply_error(collector.error(), request);
  }
}

const JsonMember* JsonReply::find(std::string_view name) const {
  for (const JsonMember& member : members_) {
    if (member.depth == 1 && member.name == name) return &member;
  }
  return nullptr;
}

const std::string& JsonReply::text(const std::string& name) const {
  const JsonMember* member = find(name);
  if (member == nullptr) {
    throw boost::property_tree::ptree_bad_path("No such node", boost::property_tree::ptree::path_type(name));
  }
  return member->text;
}

}  // namespace nimbarest

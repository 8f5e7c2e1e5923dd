#pragma once

// The service's JSON replies (to the calculation request, status and
// details) are small objects of a handful of members. One reader takes them
// all: it works without recursion and refuses a reply over a size or a
// nesting bound, so no reply can exhaust the caller's stack or memory,
// whatever thread reads it.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace nimbarest {

// The largest JSON reply read (the transport stops reading beyond it).
inline constexpr std::uint64_t kJsonReplyBodyLimit = 1 << 20;
// The deepest nesting of objects and arrays, the top object included.
inline constexpr int kJsonReplyDepthLimit = 16;

struct JsonMember {
  enum class Kind { string, number, literal, object, array };

  int depth = 1;  // 1 for a member of the top object
  std::string name;
  Kind kind = Kind::literal;
  // A string's value, a number as written (an integer as its decimal
  // value), "true", "false" or "null"; empty for an object or an array.
  std::string text;
};

class JsonReply {
 public:
  // Reads `body`, the reply to `request` (named in error texts). An empty
  // reply, one over the size or nesting bound, one that is not well-formed
  // JSON (bytes after the top object, a NUL byte among them, included) or
  // whose top level is not an object throws
  // boost::system::system_error (ReplyError); the texts hold no byte of
  // the reply.
  JsonReply(std::string_view body, const char* request);

  // Every member of the top object and of the objects nested in it, in
  // document order; what lies inside an array is not listed.
  const std::vector<JsonMember>& members() const { return members_; }

  // The first member of the top object with that name; null when none.
  const JsonMember* find(std::string_view name) const;
  // Its text; boost::property_tree::ptree_bad_path "No such node (<name>)"
  // when there is none.
  const std::string& text(const std::string& name) const;

 private:
  std::vector<JsonMember> members_;
};

}  // namespace nimbarest

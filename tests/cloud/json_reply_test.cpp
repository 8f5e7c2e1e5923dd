// The one reader of the service's JSON replies: what it lists, the bounds
// it keeps, and that no nesting exhausts a stack, whichever reply reader
// meets it and on whatever thread.

#include "cloud/service/json_reply.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include <boost/property_tree/exceptions.hpp>

#include "cloud/service/calculation_reply.h"
#include "cloud/service/calculation_status.h"
#include "cloud/service/remote_result_data.h"
#include "cloud/transport/reply_error.h"
#include "tests/support/child_process.h"

namespace nimbarest {
namespace {

using Kind = JsonMember::Kind;

// Objects nested `depth` deep, the top one included.
std::string nested(int depth) {
  std::string text;
  for (int i = 1; i < depth; ++i) text += "{\"n\":";
  return text + "{}" + std::string(depth - 1, '}');
}

// Arrays nested in an object, `depth` levels with the object.
std::string arrays_in_object(int depth) {
  return "{\"a\": " + std::string(depth - 1, '[') + "1" + std::string(depth - 1, ']') + "}";
}

TEST(JsonReplyTest, ListsMembersInDocumentOrderAndFindsTheFirst) {
  const JsonReply reply(R"({"a": 1, "b": {"c": "x\u001by", "d": [{"e": 2}, 3]}, "f": null, "a": 2.50,
                           "g": true, "h": -7, "i": 18446744073709551615, "k": 1E+2})",
                        "test");
  const struct {
    int depth;
    const char* name;
    Kind kind;
    std::string text;
  } expected[] = {
      {1, "a", Kind::number, "1"},     {1, "b", Kind::object, ""},      {2, "c", Kind::string, "x\x1by"},
      {2, "d", Kind::array, ""},       {1, "f", Kind::literal, "null"}, {1, "a", Kind::number, "2.50"},
      {1, "g", Kind::literal, "true"}, {1, "h", Kind::number, "-7"},    {1, "i", Kind::number, "18446744073709551615"},
      {1, "k", Kind::number, "1E+2"},
  };
  ASSERT_EQ(reply.members().size(), std::size(expected));
  for (std::size_t i = 0; i < std::size(expected); ++i) {
    const JsonMember& member = reply.members()[i];
    EXPECT_EQ(member.depth, expected[i].depth) << i;
    EXPECT_EQ(member.name, expected[i].name) << i;
    EXPECT_EQ(member.kind, expected[i].kind) << i;
    EXPECT_EQ(member.text, expected[i].text) << i;
  }
  EXPECT_EQ(reply.text("a"), "1");
  EXPECT_EQ(reply.find("c"), nullptr);  // not a member of the top object
  try {
    reply.text("missing");
    ADD_FAILURE();
  } catch (const boost::property_tree::ptree_bad_path& error) {
    EXPECT_STREQ(error.what(), "No such node (missing)");
  }
}

TEST(JsonReplyTest, RefusesWhatIsNoReplyOrBeyondItsBounds) {
  const std::string at_size_bound = "{\"s\": \"" + std::string(kJsonReplyBodyLimit - 9, 'x') + "\"}";
  ASSERT_EQ(at_size_bound.size(), kJsonReplyBodyLimit);
  EXPECT_NO_THROW(JsonReply(at_size_bound, "test"));
  EXPECT_NO_THROW(JsonReply(nested(kJsonReplyDepthLimit), "test"));
  EXPECT_NO_THROW(JsonReply(arrays_in_object(kJsonReplyDepthLimit), "test"));

  const struct {
    std::string body;
    ReplyError error;
  } cases[] = {
      {"", ReplyError::empty},
      {"{", ReplyError::malformed},
      {"{\"a\": 1} {}", ReplyError::malformed},
      {std::string("{\"a\": 1}\0", 9), ReplyError::malformed},
      {std::string("{\"a\": 1}\0\xff}", 11), ReplyError::malformed},
      {"{\"a\": \"\x01\"}", ReplyError::malformed},
      {"{\"a\": 1e400}", ReplyError::malformed},
      {"[{\"a\": 1}]", ReplyError::not_an_object},
      {"\"text\"", ReplyError::not_an_object},
      {"null", ReplyError::not_an_object},
      {at_size_bound + " ", ReplyError::too_large},
      {nested(kJsonReplyDepthLimit + 1), ReplyError::too_deep},
      {arrays_in_object(kJsonReplyDepthLimit + 1), ReplyError::too_deep},
  };
  for (const auto& c : cases) {
    try {
      JsonReply(c.body, "status");
      ADD_FAILURE() << c.body.substr(0, 40);
    } catch (const boost::system::system_error& error) {
      EXPECT_EQ(error.code(), make_error_code(c.error)) << c.body.substr(0, 40);
      EXPECT_EQ(std::string(error.what()).rfind("status", 0), 0u) << error.what();
    }
  }
}

// Each reader meets a reply nested far too deep in a child process, on its
// main thread and on a thread with a small stack; each must refuse it as
// too deep and the child must end by itself.
TEST(JsonReplyTest, NoNestingExhaustsAStack) {
  const std::function<void(const std::string&)> readers[] = {
      [](const std::string& body) { parse_calculation_reply(body); },
      [](const std::string& body) { CalculationStatus().parse(body); },
      [](const std::string& body) {
        RemoteResultData data;
        read_details(data, body);
      },
  };
  const struct {
    int depth;
    std::size_t stack_bytes;  // 0: the main thread
  } cases[] = {{100000, 0}, {3000, 256 * 1024}};
  for (const auto& c : cases) {
    const std::string body = nested(c.depth);
    for (std::size_t reader = 0; reader < std::size(readers); ++reader) {
      const velquora_test::ChildEnd end = velquora_test::run_in_child(
          [&] {
            try {
              readers[reader](body);
            } catch (const boost::system::system_error& error) {
              return error.code() == make_error_code(ReplyError::too_deep) ? 0 : 1;
            } catch (...) {
            }
            return 2;
          },
          c.stack_bytes);
      EXPECT_TRUE(end.exited && end.code == 0)
          << "reader " << reader << ", depth " << c.depth << ": " << end.describe();
    }
  }
}

}  // namespace
}  // namespace nimbarest

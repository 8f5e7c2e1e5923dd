#include "cloud/service/calculation_reply.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "cloud/service/calculation_id.h"
#include "cloud/transport/reply_error.h"

namespace nimbarest {
namespace {

TEST(CalculationReplyTest, TakesFormFieldsAtAnyDepthSortedAndFirstWins) {
  const CalculationReply reply = parse_calculation_reply(R"({
      "calc_uid": "abc-1", "url": "https://store/upload",
      "fields": {"policy": "P", "key": "K", "x-amz-algorithm": "A",
                 "inner": {"x-amz-credential": "C", "key": "second"}},
      "list": [{"key": "in an array"}],
      "other": "ignored", "x-amz": "not a field", "calc_uid2": "x"})");
  EXPECT_EQ(reply.calc_uid, "abc-1");
  EXPECT_EQ(reply.url, "https://store/upload");
  const std::map<std::string, std::string> expected{
      {"key", "K"}, {"policy", "P"}, {"x-amz-algorithm", "A"}, {"x-amz-credential", "C"}};
  EXPECT_EQ(reply.upload_fields, expected);
}

TEST(CalculationReplyTest, NonStringIdOrUrlIsIgnored) {
  const CalculationReply reply = parse_calculation_reply(R"({"calc_uid": 5, "url": null})");
  EXPECT_EQ(reply.calc_uid, "");
  EXPECT_EQ(reply.url, "");
}

TEST(CalculationReplyTest, BadRepliesAreSystemErrorsOfTheReplyCategory) {
  const struct {
    const char* body;
    ReplyError error;
  } cases[] = {
      {"", ReplyError::empty},
      {"{\"calc_uid\": ", ReplyError::malformed},
      {"[1, 2]", ReplyError::not_an_object},
      {"\"text\"", ReplyError::not_an_object},
      {R"({"calc_uid": "a", "key": 7})", ReplyError::not_a_string},
      {R"({"f": {"x-amz-date": {"a": "b"}}})", ReplyError::not_a_string},
  };
  for (const auto& c : cases) {
    try {
      parse_calculation_reply(c.body);
      ADD_FAILURE() << c.body;
    } catch (const boost::system::system_error& error) {
      EXPECT_EQ(error.code(), make_error_code(c.error)) << c.body;
      EXPECT_EQ(&error.code().category(), &reply_error_category());
    }
  }
}

TEST(CalculationIdTest, OnlyShortIdsOfSafeCharactersAreUsed) {
  EXPECT_TRUE(is_valid_calculation_id("a"));
  EXPECT_TRUE(is_valid_calculation_id("AZaz09-_"));
  EXPECT_TRUE(is_valid_calculation_id(std::string(128, 'x')));
  for (const std::string& id :
       {std::string(), std::string(129, 'x'), std::string("a/b"), std::string(".."), std::string("a b"),
        std::string("a\r\nX: y"), std::string("a?b"), std::string("\xc3\xa9"), std::string("a\0b", 3)}) {
    EXPECT_FALSE(is_valid_calculation_id(id)) << id;
    EXPECT_THROW(check_calculation_id(id), std::runtime_error);
  }
}

}  // namespace
}  // namespace nimbarest

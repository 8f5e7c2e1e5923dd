#include "cloud/service/calculation_log.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace nimbarest {
namespace {

HttpsResponse reply(unsigned status, const char* content_range = nullptr) {
  HttpsResponse response;
  response.result(status);
  if (content_range) response.set(http::field::content_range, content_range);
  return response;
}

TEST(CalculationLogTest, FindsWhereAReplyStarts) {
  EXPECT_EQ(log_reply_start(reply(200), 0), 0u);
  EXPECT_EQ(log_reply_start(reply(200), 1500), 0u);  // the whole log
  EXPECT_EQ(log_reply_start(reply(206), 1500), 1499u);
  EXPECT_EQ(log_reply_start(reply(206, "bytes 1499-1600/1601"), 1500), 1499u);
  EXPECT_EQ(log_reply_start(reply(200, "bytes 1000-1600/1601"), 1500), 1000u);
  EXPECT_EQ(log_reply_start(reply(206, "bytes */1601"), 1500), 1499u);
  EXPECT_EQ(log_reply_start(reply(200, "items 3-4/5"), 1500), 0u);
}

TEST(CalculationLogTest, TakesWhatLiesBeyondTheLogHeld) {
  const struct {
    const char* held;
    const char* text;
    std::uint64_t start;
    const char* part;
  } cases[] = {
      {"", "a", 0, "a"},  // a one-byte log is printed
      {"", "", 0, ""},
      {"abc", "cdef", 2, "def"},    // the range repeats the last byte held
      {"abc", "c", 2, ""},          // not grown
      {"abc", "cd", 2, "d"},        // one new byte is not held back
      {"abc", "abcdef", 0, "def"},  // a whole log, not a range: no duplicates
      {"abc", "abc", 0, ""},
      {"abc", "bcdefg", 1, "defg"},
  };
  for (const auto& c : cases) {
    std::uint64_t length = std::string(c.held).size();
    EXPECT_EQ(take_new_log_part(length, c.text, c.start), c.part) << c.held << " + " << c.text;
    EXPECT_EQ(length, std::string(c.held).size() + std::string(c.part).size());
  }
}

TEST(CalculationLogTest, AReplyThatDoesNotContinueTheLogFails) {
  for (const auto& [text, start] : {std::pair<const char*, std::uint64_t>{"", 2}, {"ab", 0}, {"x", 4}}) {
    std::uint64_t length = 3;
    EXPECT_THROW(take_new_log_part(length, text, start), std::out_of_range) << text;
    EXPECT_EQ(length, 3u);
  }
}

}  // namespace
}  // namespace nimbarest

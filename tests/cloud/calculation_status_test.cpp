#include "cloud/service/calculation_status.h"

#include <gtest/gtest.h>

#include <stdexcept>

#include <boost/property_tree/exceptions.hpp>
#include <boost/system/system_error.hpp>

namespace nimbarest {
namespace {

TEST(CalculationStatusTest, ReadsStateLogFullAndMinor) {
  const struct {
    const char* reply;
    int code;
    bool log_full;
    const char* state_text;
  } cases[] = {
      {R"({"status": "done"})", kStateDone, false, "done"},
      {R"({"status": "done", "log_full": true})", kStateDone, true, "done"},
      {R"({"status": "done", "log_full": "1"})", kStateDone, true, "done"},
      {R"({"status": "done", "log_full": 1})", kStateDone, true, "done"},
      {R"({"status": "done", "log_full": false})", kStateDone, false, "done"},
      {R"({"status": "done", "log_full": "yes"})", kStateDone, false, "done"},
      {R"({"status": "queued", "minor": "ignored"})", kStateQueued, false, "queued"},
      {R"({"status": "calculating", "log_full": 0})", kStateCalculating, false, "calculating"},
      {R"({"status": "error", "minor": "CALCULATION_FAILED"})", kStateError, false, "error: CALCULATION_FAILED"},
  };
  for (const auto& c : cases) {
    CalculationStatus status;
    status.parse(c.reply);
    EXPECT_EQ(status.code, c.code) << c.reply;
    EXPECT_EQ(status.log_full, c.log_full) << c.reply;
    EXPECT_EQ(status.state_text(), c.state_text) << c.reply;
  }
}

TEST(CalculationStatusTest, AParseStartsAfresh) {
  CalculationStatus status;
  status.parse(R"({"status": "error", "minor": "X"})");
  status.parse(R"({"status": "done", "log_full": true})");
  EXPECT_EQ(status.state_text(), "done");
}

TEST(CalculationStatusTest, RefusesRepliesItCannotRead) {
  CalculationStatus status;
  EXPECT_THROW(status.parse(R"({"status": "paused"})"), std::out_of_range);
  EXPECT_THROW(status.parse(R"({"status": "error"})"), boost::property_tree::ptree_bad_path);
  EXPECT_THROW(status.parse(R"({"log_full": true})"), boost::property_tree::ptree_bad_path);
  EXPECT_THROW(status.parse(R"({"status": )"), boost::system::system_error);
  EXPECT_THROW(status.parse(R"({"status": {"done": 1}})"), std::out_of_range);
}

}  // namespace
}  // namespace nimbarest

#include "cloud/simple_progress_reporter.h"

#include <gtest/gtest.h>

#include <chrono>
#include <limits>
#include <string>
#include <vector>

#include "tests/support/comma_locale.h"

namespace velquora {
namespace {

// A steady clock that moves only when the test says so; it stands at its
// epoch at first, as a clock started with the process might.
struct StoppedClock {
  using duration = std::chrono::nanoseconds;
  using rep = duration::rep;
  using period = duration::period;
  using time_point = std::chrono::time_point<StoppedClock>;
  static constexpr bool is_steady = true;
  static time_point now() { return current; }
  static inline time_point current{};
};

struct Printed {
  std::vector<std::string>* texts;
  void operator()(const char* text) const { texts->push_back(text); }
};

using Reporter = SimpleProgressReporter<Printed, StoppedClock>;

std::string line(const char* percent) { return std::string("\rupload : ") + percent + " %    "; }

TEST(SimpleProgressReporter, PrintsWhenDueAndEndsTheLineWhenComplete) {
  struct Step {
    std::int64_t advance_ms;  // the clock moves first
    std::uint64_t done;
    std::vector<std::string> printed;
  };
  const std::vector<Step> steps = {
      {0, 0, {line("  0.00")}},  // the first report, at the clock's epoch
      {50, 10, {}},
      {49, 20, {}},
      {1, 30, {line("  3.00")}},  // the interval is up
      {0, 999, {}},
      {0, 1000, {line("100.00"), "\n"}},  // completion never waits
      {0, 1500, {line("100.00"), "\n"}},  // beyond the total: still 100
  };
  StoppedClock::current = {};
  std::vector<std::string> texts;
  Reporter reporter(Printed{&texts}, 1000, "upload", 100);
  for (const Step& step : steps) {
    StoppedClock::current += std::chrono::milliseconds(step.advance_ms);
    texts.clear();
    if (step.done == 0) {
      reporter.Start();
    } else {
      reporter.Report(step.done);
    }
    EXPECT_EQ(texts, step.printed) << step.done;
    EXPECT_EQ(reporter.IsFinished(), step.done >= 1000) << step.done;
  }
}

TEST(SimpleProgressReporter, ZeroTotalIsCompleteAtEveryReport) {
  StoppedClock::current = {};
  std::vector<std::string> texts;
  Reporter reporter(Printed{&texts}, 0, "upload", 1000);
  reporter.Start();
  reporter.Report(5);
  EXPECT_EQ(texts, (std::vector<std::string>{line("100.00"), "\n", line("100.00"), "\n"}));

  // The sending count learns its total late; setting it prints nothing.
  texts.clear();
  reporter.SetTotal(400);
  EXPECT_TRUE(texts.empty());
  EXPECT_FALSE(reporter.IsFinished());
  StoppedClock::current += std::chrono::seconds(1);
  reporter.Report(100);
  EXPECT_EQ(texts, std::vector<std::string>{line(" 25.00")});
}

TEST(SimpleProgressReporter, LineLayoutInAnyLocale) {
  const std::string expected = "\rabc :  25.00 %    ";
  EXPECT_EQ(expected.size(), 19u);
  EXPECT_EQ(cpp_impl::progress_line("abc", 25.0), expected);
  EXPECT_EQ(cpp_impl::progress_line("abc", 2.0 / 3.0), "\rabc :   0.67 %    ");

  test::CommaNumericLocale comma;
  if (!comma.active()) GTEST_SKIP() << "no locale with a decimal comma can be built here";
  EXPECT_EQ(cpp_impl::progress_line("abc", 25.0), expected);
}

// The real clock, with an interval longer than the clock has run.
TEST(SimpleProgressReporter, SteadyClockPrintsTheFirstReport) {
  std::vector<std::string> texts;
  SimpleProgressReporter<Printed> reporter(Printed{&texts}, 200, "abc", std::numeric_limits<std::int64_t>::max());
  reporter.Report(50);
  reporter.Report(60);
  EXPECT_EQ(texts, std::vector<std::string>{"\rabc :  25.00 %    "});
}

}  // namespace
}  // namespace velquora

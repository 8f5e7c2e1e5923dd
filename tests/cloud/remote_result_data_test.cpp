/*
 * Tests how read_details fills RemoteResultData from the service's details JSON, and how the
 * stored doubles become integer counts. It also tests how the status word tables map texts to
 * result codes. read_details stores members in its own fixed order, so a missing or malformed
 * member throws after the earlier ones are already kept. Numbers may arrive as JSON numbers, null
 * or quoted texts, infinity words included. They are read the same way whatever the global locale
 * is.
 */
#include "cloud/service/remote_result_data.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <locale>

#include <boost/property_tree/exceptions.hpp>
#include <boost/system/system_error.hpp>

#include "cloud/service/remote_status_words.h"
#include "velquora/base.h"

namespace velquora::cpp_impl {
namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();

// Splices the given text in as relative_gap; the other members cover null, a quoted infinity word,
// an integer, a fraction, a padded quoted number, the status word and an unknown member.
std::string details_reply(const std::string& gap) {
  return R"({"relative_gap": )" + gap +
         R"(, "objective": null, "best_bound": "-INFINITY", "processed_nodes": 12,
             "iterations": 3.9, "solve_time": " 0.25 ", "solution_status_v2": "optimal", "extra": 1})";
}

TEST(RemoteResultDataTest, ReadsTheDetailsAndTheirSpecialTexts) {
  // Infinity words are accepted in more than one letter case, and "NaN" gives NaN, which needs
  // isnan because NaN never compares equal.
  for (const auto& [gap, expected] : {std::pair<const char*, double>{"\"Infinity\"", kInf},
                                      {"\"-infinity\"", -kInf},
                                      {"1e-3", 1e-3},
                                      {"\"NaN\"", std::nan("")}}) {
    nimbarest::RemoteResultData data;
    nimbarest::read_details(data, details_reply(gap));
    if (std::isnan(expected)) {
      EXPECT_TRUE(std::isnan(data.detail("relative_gap"))) << gap;
    } else {
      EXPECT_EQ(data.detail("relative_gap"), expected) << gap;
    }
    // A null member reads as NaN, and " 0.25 " shows that spaces around a quoted number are
    // ignored.
    EXPECT_TRUE(std::isnan(data.detail("objective")));
    EXPECT_EQ(data.detail("best_bound"), -kInf);
    EXPECT_EQ(data.detail("processed_nodes"), 12.0);
    EXPECT_EQ(data.detail("iterations"), 3.9);
    // The count truncates toward zero, so 3.9 gives 3.
    EXPECT_EQ(data.iterations_count(), 3);
    EXPECT_EQ(data.detail("solve_time"), 0.25);
    EXPECT_EQ(data.solution_status_word, "optimal");
    // Only the six numeric members land in details; the status word goes to its own field and
    // "extra" is not kept.
    EXPECT_EQ(data.details.size(), 6u);
  }
}

// Numeric punctuation with a decimal comma and a dot grouping digits in threes.
struct CommaPoint : std::numpunct<char> {
  char do_decimal_point() const override { return ','; }
  char do_thousands_sep() const override { return '.'; }
  std::string do_grouping() const override { return "\3"; }
};

TEST(RemoteResultDataTest, NumbersIgnoreTheProcessLocale) {
  // std::locale::global returns the locale it replaces, which is restored before the checks; while
  // the comma locale is in force, 1234.5 comes out only if read_details ignores the global
  // punctuation.
  const std::locale saved = std::locale::global(std::locale(std::locale::classic(), new CommaPoint));
  nimbarest::RemoteResultData data;
  nimbarest::read_details(data, details_reply("\"1234.5\""));
  std::locale::global(saved);
  EXPECT_EQ(data.detail("relative_gap"), 1234.5);
}

// best_bound is read before solve_time whatever the input's order, so the throw comes after
// relative_gap and objective are stored, and solve_time is never reached.
TEST(RemoteResultDataTest, AFailingMemberKeepsThoseBeforeIt) {
  nimbarest::RemoteResultData data;
  try {
    nimbarest::read_details(data, R"({"relative_gap": 1, "objective": 2, "solve_time": 3})");
    ADD_FAILURE();
  } catch (const boost::property_tree::ptree_bad_path& error) {
    EXPECT_STREQ(error.what(), "No such node (best_bound)");
  }
  EXPECT_EQ(data.details.size(), 2u);

  nimbarest::RemoteResultData without_status;
  EXPECT_THROW(nimbarest::read_details(without_status, R"({"relative_gap": 1, "objective": 2, "best_bound": 3,
      "processed_nodes": 4, "iterations": 5, "solve_time": 6})"),
               boost::property_tree::ptree_bad_path);
  // Every number is present, so all six are stored before the missing solution_status_v2 throws.
  EXPECT_EQ(without_status.details.size(), 6u);

  nimbarest::RemoteResultData bad_number;
  try {
    // A quoted text that is not wholly a number fails the double conversion with ptree_bad_data.
    nimbarest::read_details(bad_number, details_reply("\"12 s\""));
    ADD_FAILURE();
  } catch (const boost::property_tree::ptree_bad_data& error) {
    EXPECT_STREQ(error.what(), "conversion of data to type \"double\" failed");
  }
  // Text that is not valid JSON fails before any member is read, as boost::system::system_error.
  EXPECT_THROW(nimbarest::read_details(bad_number, "{"), boost::system::system_error);
}

// Each count is defined for every double. NaN gives 0, infinities and values beyond the target
// type saturate at its limits, and the rest truncate toward zero. For example, 9.3e18 exceeds the
// int64 maximum of about 9.22e18, and 2147483647.9 truncates to the int32 maximum.
TEST(RemoteResultDataTest, CountsStayDefinedForAnyDetail) {
  const struct {
    double value;
    std::int32_t iterations;
    std::int64_t nodes;
  } cases[] = {
      {std::nan(""), 0, 0},
      {kInf, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {-kInf, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int64_t>::min()},
      {1e30, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max()},
      {-3.9, -3, -3},
      {2147483647.9, 2147483647, 2147483647},
      {9.3e18, std::numeric_limits<std::int32_t>::max(), std::numeric_limits<std::int64_t>::max()},
  };
  for (const auto& c : cases) {
    nimbarest::RemoteResultData data;
    data.details["iterations"] = c.value;
    data.details["processed_nodes"] = c.value;
    EXPECT_EQ(data.iterations_count(), c.iterations) << c.value;
    EXPECT_EQ(data.processed_nodes_count(), c.nodes) << c.value;
  }
  // A default-built object has no details, so the count is 0 and a missing detail reads as NaN.
  EXPECT_EQ(nimbarest::RemoteResultData().iterations_count(), 0);
  EXPECT_TRUE(std::isnan(nimbarest::RemoteResultData().detail("objective")));
}

// Only exact table texts map to their codes. "done" is success, the time-limit error has its own
// code and "error: STOPPED" gives remote_fail. An empty, in-progress, bare "error" or differently
// cased word is fail.
TEST(RemoteStatusWordsTest, StateTextsOutsideTheTableAreNoSuccess) {
  const struct {
    const char* text;
    std::int32_t code;
  } cases[] = {
      {"done", success},
      {"error: TIME_PER_CALC_VIOLATED", remote_time_per_calc_violated},
      {"error: STOPPED", remote_fail},
      {"", fail},
      {"calculating", fail},
      {"queued", fail},
      {"Done", fail},
      {"error", fail},
  };
  for (const auto& c : cases)
    EXPECT_EQ(nimbarest::remote_state_code(nimbarest::remote_state_words(), c.text), c.code) << c.text;
  EXPECT_EQ(nimbarest::solution_status_code(nimbarest::solution_status_words(), "infeasible_or_unbounded"),
            infeasible_or_unbounded);
  EXPECT_EQ(nimbarest::solution_status_code(nimbarest::solution_status_words(), "imprecise"), imprecise);
  // Solution status words are matched case-sensitively too; an empty or unmatched word gives
  // invalid_solution.
  EXPECT_EQ(nimbarest::solution_status_code(nimbarest::solution_status_words(), ""), invalid_solution);
  EXPECT_EQ(nimbarest::solution_status_code(nimbarest::solution_status_words(), "Optimal"), invalid_solution);
}

}  // namespace
}  // namespace velquora::cpp_impl

/*
 * Reads the numeric details of a finished calculation into RemoteResultData and turns two of them
 * into integer counts. read_details requires six fixed keys plus the status word. Each detail text
 * is parsed as a double in the C locale, with null, nan and the infinities accepted as words. The
 * count accessors clamp a detail into their integer type.
 */
#include "cloud/service/remote_result_data.h"

#include <cmath>
#include <limits>
#include <locale>
#include <sstream>

#include <boost/algorithm/string/case_conv.hpp>
#include <boost/property_tree/exceptions.hpp>

#include "cloud/service/json_reply.h"

namespace nimbarest {

namespace {

template <class Int>
Int count_from(double value) {
  // An absent detail reads as NaN, so a missing count gives 0.
  if (std::isnan(value)) return 0;
  // 2^(bits-1), exact as a double.
  constexpr double bound = -static_cast<double>(std::numeric_limits<Int>::min());
  // For int32 the bound is 2147483648: 3e9 gives the maximum, -3e9 the minimum, and 12.7 truncates
  // to 12.
  if (value >= bound) return std::numeric_limits<Int>::max();
  if (value <= -bound) return std::numeric_limits<Int>::min();
  return static_cast<Int>(value);
}

}  // namespace

double RemoteResultData::detail(const std::string& key) const {
  const auto found = details.find(key);
  return found == details.end() ? std::numeric_limits<double>::quiet_NaN() : found->second;
}

std::int32_t RemoteResultData::iterations_count() const { return count_from<std::int32_t>(detail("iterations")); }

std::int64_t RemoteResultData::processed_nodes_count() const {
  return count_from<std::int64_t>(detail("processed_nodes"));
}

namespace {

namespace pt = boost::property_tree;

double number_from(const std::string& text) {
  // Lowercased in the C locale, so "NaN" and "Infinity" match as well.
  const std::string lower = boost::algorithm::to_lower_copy(text, std::locale::classic());
  if (lower == "null" || lower == "nan") return std::numeric_limits<double>::quiet_NaN();
  if (lower == "infinity") return std::numeric_limits<double>::infinity();
  if (lower == "-infinity") return -std::numeric_limits<double>::infinity();
  std::istringstream in(text);
  in.imbue(std::locale::classic());
  double value = 0.0;
  in >> value;
  const bool read = !in.fail();
  // Trailing whitespace is accepted, but "1.5x" leaves text unread and throws ptree_bad_data.
  if (read && !in.eof()) in >> std::ws;
  if (!read || !in.eof()) {
    throw pt::ptree_bad_data("conversion of data to type \"double\" failed", text);
  }
  return value;
}

}  // namespace

void read_details_value(const JsonReply& reply, const std::string& key, RemoteResultData& data) {
  // Assigning by key means a later read of the same key overwrites the earlier value.
  data.details[key] = number_from(reply.text(key));
}

void read_details(RemoteResultData& data, const std::string& text) {
  const JsonReply reply(text, "details");
  for (const char* key : {"relative_gap", "objective", "best_bound", "processed_nodes", "iterations", "solve_time"}) {
    read_details_value(reply, key, data);
  }
  data.solution_status_word = reply.text("solution_status_v2");
}

}  // namespace nimbarest

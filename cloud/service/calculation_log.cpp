/*
 * Fetches a calculation's log in growing pieces. read_new_log_part asks for the bytes after the
 * count already held, log_reply_start works out where the reply's text begins in the log, and
 * take_new_log_part drops what was already seen and adds the rest to the count. Only that byte
 * count, owned by the caller, carries from one call to the next.
 */
#include "cloud/service/calculation_log.h"

#include <charconv>
#include <stdexcept>

#include "cloud/service/client_state.h"
#include "cloud/service/service_requests.h"

namespace nimbarest {

HttpsResponse get_calculation_log_response(const std::string& calc_uid, std::uint64_t offset, std::int32_t timeout) {
  HeaderFields extra;
  // For offset 500 the header is "bytes=499-", so one byte already held comes back again, and
  // take_new_log_part drops it.
  if (offset > 0) extra.emplace_back("Range", "bytes=" + std::to_string(offset - 1) + "-");
  return get_response_with_retries(calc_uid, "log", timeout, extra);
}

std::uint64_t log_reply_start(const HttpsResponse& reply, std::uint64_t offset) {
  const auto range = reply.find(http::field::content_range);
  if (range != reply.end()) {
    // "bytes <first>-<last>/<length>"
    const std::string_view value(range->value().data(), range->value().size());
    constexpr std::string_view unit = "bytes ";
    std::uint64_t first = 0;
    if (value.substr(0, unit.size()) == unit) {
      const char* begin = value.data() + unit.size();
      const auto parsed = std::from_chars(begin, value.data() + value.size(), first);
      if (parsed.ec == std::errc() && parsed.ptr != begin && parsed.ptr < value.data() + value.size() &&
          *parsed.ptr == '-') {
        return first;
      }
    }
  }
  // Any other reply without a usable Content-Range is read as the whole log, starting at byte 0.
  if (reply.result_int() == 206 && offset > 0) return offset - 1;
  return 0;
}

std::string take_new_log_part(std::uint64_t& log_length, const std::string& text, std::uint64_t start) {
  if (start > log_length || start + text.size() < log_length) {
    throw std::out_of_range("the log reply does not continue the log held");
  }
  // With 500 bytes held and a 10-byte reply starting at 499, 499 + 10 >= 500 passes, substr(1)
  // keeps 9 new bytes and the count becomes 509; a 300-byte whole log (start 0) throws instead.
  std::string part = text.substr(static_cast<std::size_t>(log_length - start));
  log_length += part.size();
  return part;
}

std::string read_new_log_part(std::uint64_t& log_length) {
  const std::uint64_t offset = log_length;
  const HttpsResponse reply = get_calculation_log_response(client_state().calc_uid, offset, remote_timeout_setting());
  return take_new_log_part(log_length, reply.body(), log_reply_start(reply, offset));
}

}  // namespace nimbarest

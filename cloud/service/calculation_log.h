#pragma once

// The calculation's log, fetched piece by piece with byte ranges: each
// request asks from the last byte already held, so a log that has not grown
// still gets a reply.

#include <cstdint>
#include <string>

#include "cloud/transport/https_transport.h"

namespace nimbarest {

// The log of a calculation from byte `offset` on (the whole log for 0):
// "Range: bytes=<offset - 1>-" for an offset above 0. Retried as
// get_with_retries.
HttpsResponse get_calculation_log_response(const std::string& calc_uid, std::uint64_t offset, std::int32_t timeout);
inline std::string get_calculation_log(const std::string& calc_uid, std::uint64_t offset, std::int32_t timeout) {
  return get_calculation_log_response(calc_uid, offset, timeout).body();
}

// Where the reply to a log request for `offset` starts in the log: 0 for a
// whole log, the first byte of its Content-Range, or offset - 1 for a 206
// without one.
std::uint64_t log_reply_start(const HttpsResponse& reply, std::uint64_t offset);

// Returns what `text` (starting at byte `start` of the log) holds beyond
// the first `log_length` bytes, possibly empty, and adds its length. Only
// the length is kept: a long calculation's log is printed, not held. A text
// that ends before that length (an empty reply to a range, say) throws
// std::out_of_range, as does one that starts beyond it.
std::string take_new_log_part(std::uint64_t& log_length, const std::string& text, std::uint64_t start);

// Fetches the client's calculation's log beyond its first `log_length`
// bytes (time-out: the client's "remote_timeout") and returns the new part,
// its length added.
std::string read_new_log_part(std::uint64_t& log_length);

}  // namespace nimbarest

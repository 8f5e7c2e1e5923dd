#pragma once

// Everything downloaded for one remote calculation: its state text, the
// numbers of its details reply and its solution.

#include <cstdint>
#include <string>
#include <unordered_map>

#include "files/solution_file.h"

namespace nimbarest {

struct RemoteResultData {
  // The numbers of the details reply under their JSON keys.
  std::unordered_map<std::string, double> details;
  velquora::cpp_impl::UniversalSolution solution;
  // The details' "solution_status_v2".
  std::string solution_status_word;
  // The status's state text, "invalid_api_key", "api_key_not_set" or empty.
  std::string state_text;

  // The detail under `key`; NaN when there is none.
  double detail(const std::string& key) const;
  // "iterations" and "processed_nodes" truncated toward zero: NaN or absent
  // gives 0, a value beyond the type's range its nearest limit.
  std::int32_t iterations_count() const;
  std::int64_t processed_nodes_count() const;
};

class JsonReply;

// Reads a details reply: the six numbers, then the text
// "solution_status_v2", each required. A reply that JsonReply refuses
// throws boost::system::system_error (ReplyError); a missing member or a
// value that is no number the property tree's errors. What was stored
// before the failing member stays.
void read_details(RemoteResultData& data, const std::string& text);

// Stores the number under `key` in data.details: "null" and "nan" give NaN,
// "infinity" and "-infinity" the infinities (in any case), any other text is
// read as a double in the classic locale, blanks around it allowed.
void read_details_value(const JsonReply& reply, const std::string& key, RemoteResultData& data);

}  // namespace nimbarest

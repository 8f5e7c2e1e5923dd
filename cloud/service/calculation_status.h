#pragma once

// The service's status reply: the state of a calculation, whether the
// service holds its whole log, and the detail of an error.

#include <cstdint>
#include <optional>
#include <string>

#include <boost/bimap.hpp>

namespace nimbarest {

inline constexpr int kStateCalculating = 0;
inline constexpr int kStateQueued = 1;
inline constexpr int kStateDone = 2;
inline constexpr int kStateError = 3;

struct CalculationStatus {
  using StateTable = boost::bimap<std::string, int>;

  StateTable state_table;
  int code = kStateCalculating;
  bool log_full = false;
  std::optional<std::string> minor;

  // "status" is required and one of the four words (else the property
  // tree's "No such node" error or std::out_of_range); "log_full" is true
  // for 1 or true, false when absent or anything else; "minor" is read, and
  // required, only in the "error" state (a member missing: the property
  // tree's ptree_bad_path). A reply that JsonReply refuses throws
  // boost::system::system_error (ReplyError).
  void parse(const std::string& text);

  // The state word, then ": " and the minor text when there is one.
  std::string state_text() const;
};

}  // namespace nimbarest

/*
 * Reads a status reply into CalculationStatus, mapping the state word to its code through a
 * two-way table that state_text then reads the other way.
 */
#include "cloud/service/calculation_status.h"

#include "cloud/service/json_reply.h"

namespace nimbarest {

namespace {

void fill_state_table(CalculationStatus::StateTable& table) {
  using Entry = CalculationStatus::StateTable::value_type;
  table.clear();
  table.insert(Entry("calculating", kStateCalculating));
  table.insert(Entry("queued", kStateQueued));
  table.insert(Entry("done", kStateDone));
  table.insert(Entry("error", kStateError));
}

// A number 0 or 1, else the words true and false (JSON true reads as "true").
bool log_full_from(const JsonMember* member) {
  return member != nullptr && (member->text == "1" || member->text == "true");
}

}  // namespace

void CalculationStatus::parse(const std::string& text) {
  fill_state_table(state_table);
  // Reset before reading, so a status that was parsed earlier in the error state does not keep its
  // old detail after a later reply.
  minor.reset();
  const JsonReply reply(text, "status");
  // The table is refilled on each parse, so the lookup works on a freshly built status as well as
  // on a reused one.
  code = state_table.left.at(reply.text("status"));
  log_full = log_full_from(reply.find("log_full"));
  if (code == kStateError) minor = reply.text("minor");
}

std::string CalculationStatus::state_text() const {
  // at() throws std::out_of_range for a code that is not in the table.
  std::string text = state_table.right.at(code);
  if (minor) text += ": " + *minor;
  return text;
}

}  // namespace nimbarest

#include "cloud/service/calculation_status.h"

#include <sstream>

#include <boost/property_tree/json_parser.hpp>
#include <boost/property_tree/ptree.hpp>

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
bool log_full_from(const boost::optional<std::string>& text) {
  return text && (*text == "1" || *text == "true");
}

}  // namespace

void CalculationStatus::parse(const std::string& text) {
  fill_state_table(state_table);
  minor.reset();
  boost::property_tree::ptree tree;
  std::istringstream in(text);
  boost::property_tree::read_json(in, tree);
  code = state_table.left.at(tree.get<std::string>("status"));
  log_full = log_full_from(tree.get_optional<std::string>("log_full"));
  if (code == kStateError) minor = tree.get<std::string>("minor");
}

std::string CalculationStatus::state_text() const {
  std::string text = state_table.right.at(code);
  if (minor) text += ": " + *minor;
  return text;
}

}  // namespace nimbarest

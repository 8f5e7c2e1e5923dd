/*
 * Builds option records, each tying a name, description and limits to a value field stored
 * elsewhere, and the case-insensitive ordering used for allowed string values. Each typed
 * constructor passes its OptionType tag to the base, then writes the default into the governed
 * field. The field therefore holds its default as soon as its record exists. The string record
 * keeps its allowed texts in a set ordered by CaseInsensitiveLess, so allows matches by ASCII case
 * folding.
 */
#include "core/options/option_record.h"

#include <algorithm>
#include <utility>

namespace velquora::cpp_impl {

namespace {

// Folds only 'A' to 'Z', so 'Q' (81) becomes 'q' (113); bytes above 127 pass unchanged, which
// keeps the order independent of the locale.
unsigned char fold_ascii(char c) {
  const auto u = static_cast<unsigned char>(c);
  return (u >= 'A' && u <= 'Z') ? static_cast<unsigned char>(u - 'A' + 'a') : u;
}

}  // namespace

bool CaseInsensitiveLess::operator()(std::string_view a, std::string_view b) const {
  // Texts equal after folding compare equal both ways, so "On" and "on" are one set key; a proper
  // prefix sorts first, so "of" comes before "off".
  return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return fold_ascii(x) < fold_ascii(y); });
}

OptionRecord::OptionRecord(uint8_t mark, int32_t type, std::string name, std::string description, bool advanced)
    : mark(mark), type(type), name(std::move(name)), description(std::move(description)), advanced(advanced) {}

OptionRecord::~OptionRecord() = default;

OptionRecordBool::OptionRecordBool(uint8_t mark, std::string name, std::string description, bool* value,
                                   bool default_value, bool advanced)
    : OptionRecord(mark, OptionType::kBool, std::move(name), std::move(description), advanced),
      value(value),
      default_value(default_value) {
  // The field is written at once, so value must point to live storage before the record is built.
  reset_to_default();
}

void* OptionRecordBool::get_value_ptr() const { return value; }
void OptionRecordBool::reset_to_default() { *value = default_value; }

OptionRecordInt::OptionRecordInt(uint8_t mark, std::string name, std::string description, int32_t* value,
                                 int32_t lower_bound, int32_t default_value, int32_t upper_bound, bool advanced)
    : OptionRecord(mark, OptionType::kInt, std::move(name), std::move(description), advanced),
      value(value),
      lower_bound(lower_bound),
      default_value(default_value),
      upper_bound(upper_bound) {
  reset_to_default();
}

void* OptionRecordInt::get_value_ptr() const { return value; }
void OptionRecordInt::reset_to_default() { *value = default_value; }

OptionRecordDouble::OptionRecordDouble(uint8_t mark, std::string name, std::string description, double* value,
                                       bool advanced, double lower_bound, double default_value, double upper_bound)
    : OptionRecord(mark, OptionType::kDouble, std::move(name), std::move(description), advanced),
      value(value),
      lower_bound(lower_bound),
      upper_bound(upper_bound),
      default_value(default_value) {
  reset_to_default();
}

void* OptionRecordDouble::get_value_ptr() const { return value; }
void OptionRecordDouble::reset_to_default() { *value = default_value; }

OptionRecordString::OptionRecordString(uint8_t mark, std::string name, std::string description, std::string* value,
                                       std::string default_value, bool advanced)
    : OptionRecord(mark, OptionType::kString, std::move(name), std::move(description), advanced),
      value(value),
      default_value(std::move(default_value)) {
  reset_to_default();
}

// Delegates with advanced set to false, so a record built with a list of allowed texts is never
// advanced; the delegated body has already reset the field.
OptionRecordString::OptionRecordString(uint8_t mark, std::string name, std::string description, std::string* value,
                                       std::string default_value, const std::vector<std::string>& allowed)
    : OptionRecordString(mark, std::move(name), std::move(description), value, std::move(default_value), false) {
  // The set keeps the first of several texts that differ only in case.
  allowed_values.insert(allowed.begin(), allowed.end());
}

void* OptionRecordString::get_value_ptr() const { return value; }
void OptionRecordString::reset_to_default() { *value = default_value; }

bool OptionRecordString::allows(std::string_view text) const {
  // An empty set places no limit; otherwise find uses the transparent comparator, so a string_view
  // is looked up directly and "ON" matches a stored "on".
  return allowed_values.empty() || allowed_values.find(text) != allowed_values.end();
}

}  // namespace velquora::cpp_impl

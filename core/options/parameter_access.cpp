/*
 * Reads and writes a VelquoraOptions table by option name. Each call finds the record with
 * find_record, checks its type, and reads or writes the field that the record points at. Numbers
 * pass the record's bounds and strings its allows test before being stored, so a rejected value
 * leaves the field as it was. Failures are logged through the table's log_options where there is a
 * reason to give, then thrown as catalog errors. Text settings go through set_option_from_text,
 * which trims and parses for each type; log files are opened and closed here as well.
 */
#include "core/options/parameter_access.h"

#include <charconv>
#include <cstdint>
#include <cstdio>
#include <string_view>
#include <system_error>
#include <utility>

#include "core/catalog_ids.h"
#include "core/error_info.h"
#include "core/logger.h"
#include "core/number_text.h"
#include "core/options/option_bool_words.h"
#include "core/options/option_type_messages.h"
#include "core/utilities.h"

namespace velquora::cpp_impl {

namespace {

// A null name is reported like an unknown one.
OptionRecord& record_named(const VelquoraOptions& options, const char* name, int failure) {
  // Checked before find_record, because building a string_view from a null pointer is undefined.
  if (name == nullptr) throw_catalog_error(failure, "");
  OptionRecord* record = options.find_record(name);
  if (record == nullptr) throw_catalog_error(failure, name);
  return *record;
}

// messages holds one message per option type, indexed by record.type. Being noreturn lets the
// default branches of the switches below end without a return.
[[noreturn]] void fail_type(const VelquoraOptions& options, const OptionRecord& record,
                            const std::array<int, 4>& messages, int failure) {
  log_catalog_message(options.log_options, LogMessageType::error, messages[static_cast<std::size_t>(record.type)],
                      record.name.c_str());
  throw_catalog_error(failure, record.name.c_str());
}

void log_rejected(const VelquoraLogOptions& log, const OptionRecord& record, std::string_view value) {
  // Copied because a string_view need not end in NUL, and the catalog message takes C strings.
  const std::string value_text(value);
  log_catalog_message(log, LogMessageType::error, kRejectedOptionValueMessage, record.name.c_str(), value_text.c_str());
}

// The rejected values of the range checks below, as "%d" and "%f" in the C locale.
std::string decimal_text(long long value) { return std::to_string(value); }

std::string fixed_text(double value) {
  char buffer[400];  // "%f" of the largest double needs 316 bytes
  // Precision 6 in fixed form matches "%f": 0.5 gives "0.500000", and 1e300 gives 301 integer
  // digits plus ".000000".
  const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 6);
  return std::string(buffer, result.ptr);
}

// The bounds are checked on the 64-bit value, so the cast below only ever sees a value inside the
// record's bounds.
bool assign_int(const VelquoraLogOptions& log, OptionRecordInt& record, long long value) {
  if (value < record.lower_bound || value > record.upper_bound) {
    log_rejected(log, record, decimal_text(value));
    return false;
  }
  *record.value = static_cast<int32_t>(value);
  return true;
}

// NaN fails both comparisons and is rejected.
bool assign_double(const VelquoraLogOptions& log, OptionRecordDouble& record, double value) {
  if (!(record.lower_bound <= value && value <= record.upper_bound)) {
    log_rejected(log, record, fixed_text(value));
    return false;
  }
  *record.value = value;
  return true;
}

bool assign_string(const VelquoraLogOptions& log, OptionRecordString& record, std::string_view text) {
  // On rejection the string is untouched; assign replaces its contents only after the check
  // passes.
  if (!record.allows(text)) {
    log_rejected(log, record, text);
    return false;
  }
  record.value->assign(text);
  return true;
}

// Empty or all-blank text gives an empty view; "  42\n" gives "42", from first 2 through last 3,
// length 3 - 2 + 1 = 2.
std::string_view trim_blanks(std::string_view text) {
  const auto first = text.find_first_not_of(kBlankCharacters);
  if (first == std::string_view::npos) return {};
  return text.substr(first, text.find_last_not_of(kBlankCharacters) - first + 1);
}

bool equals_ignoring_case(std::string_view a, std::string_view b) {
  // Equal under case folding when neither text sorts before the other; the size check first skips
  // the comparisons for texts of different length.
  return a.size() == b.size() && !CaseInsensitiveLess{}(a, b) && !CaseInsensitiveLess{}(b, a);
}

bool is_one_of(std::string_view text, const std::array<std::string_view, 4>& words) {
  for (std::string_view word : words)
    if (equals_ignoring_case(text, word)) return true;
  return false;
}

bool read_bool_text(std::string_view text, bool& value) {
  // Reports true only for a true word; the return reports whether the text matched a word of
  // either list. The text is compared as given, without trimming.
  value = is_one_of(text, kTrueWords);
  return value || is_one_of(text, kFalseWords);
}

enum class IntText { ok, not_integer, out_of_range };

// A whole decimal integer with an optional sign; one beyond 64 bits is still
// an integer, only out of range.
IntText read_int_text(std::string_view text, long long& value) {
  const char* first = text.data();
  const char* last = first + text.size();
  // from_chars takes a leading '-' but not '+', so a '+' is skipped here; "+-5" is refused because
  // it would otherwise parse as -5.
  if (first != last && *first == '+') {
    ++first;
    if (first != last && *first == '-') return IntText::not_integer;
  }
  const auto [end, error] = std::from_chars(first, last, value);
  // Catches empty text, a lone "+", and trailing characters: "12abc" stops before 'a' and is not
  // an integer.
  if (first == last || end != last) return IntText::not_integer;
  // from_chars still consumes all the digits of an oversized number, so "99999999999999999999"
  // gets here and is logged as a rejected value, not as a non-integer.
  if (error == std::errc::result_out_of_range) return IntText::out_of_range;
  return IntText::ok;
}

bool set_int_from_text(const VelquoraLogOptions& log, OptionRecordInt& record, std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  long long value = 0;
  // A non-integer gets the expects-integer message; an out-of-range number is logged as the
  // trimmed text, since no value was read.
  switch (read_int_text(trimmed, value)) {
    case IntText::not_integer:
      log_catalog_message(log, LogMessageType::error, kSetExpectsIntegerMessage, record.name.c_str());
      return false;
    case IntText::out_of_range: log_rejected(log, record, trimmed); return false;
    case IntText::ok: break;
  }
  return assign_int(log, record, value);
}

bool set_double_from_text(const VelquoraLogOptions& log, OptionRecordDouble& record, std::string_view text) {
  const std::string_view trimmed = trim_blanks(text);
  double value = 0.0;
  // parse_double reads the trimmed text; when parsing fails, the trimmed text is logged as the
  // rejected value.
  if (!parse_double(trimmed, value)) {
    log_rejected(log, record, trimmed);
    return false;
  }
  return assign_double(log, record, value);
}

bool set_bool_from_text(const VelquoraLogOptions& log, OptionRecordBool& record, std::string_view text) {
  bool value = false;
  if (!read_bool_text(text, value)) {
    const std::string text_copy(text);
    log_catalog_message(log, LogMessageType::error, kNotBoolValueMessage, text_copy.c_str(), record.name.c_str());
    return false;
  }
  *record.value = value;
  return true;
}

}  // namespace

// The getters share one pattern: look up the record, refuse a wrong type through fail_type, then
// read through the record's pointer.
int get_option_int(const VelquoraOptions& options, const char* name) {
  const OptionRecord& record = record_named(options, name, kGetOptionFailureMessage);
  if (record.type != OptionType::kInt) fail_type(options, record, kGetTypeMismatchMessage, kGetOptionFailureMessage);
  return *static_cast<const OptionRecordInt&>(record).value;
}

double get_option_double(const VelquoraOptions& options, const char* name) {
  const OptionRecord& record = record_named(options, name, kGetOptionFailureMessage);
  if (record.type != OptionType::kDouble) fail_type(options, record, kGetTypeMismatchMessage, kGetOptionFailureMessage);
  return *static_cast<const OptionRecordDouble&>(record).value;
}

const std::string& get_option_string(const VelquoraOptions& options, const char* name) {
  const OptionRecord& record = record_named(options, name, kGetOptionFailureMessage);
  if (record.type != OptionType::kString) fail_type(options, record, kGetTypeMismatchMessage, kGetOptionFailureMessage);
  return *static_cast<const OptionRecordString&>(record).value;
}

bool get_option_bool(const VelquoraOptions& options, const char* name) {
  const OptionRecord& record = record_named(options, name, kGetOptionFailureMessage);
  switch (record.type) {
    case OptionType::kBool: return *static_cast<const OptionRecordBool&>(record).value;
    case OptionType::kInt: return *static_cast<const OptionRecordInt&>(record).value != 0;
    default: fail_type(options, record, kGetTypeMismatchMessage, kGetOptionFailureMessage);
  }
}

void set_option_int(VelquoraOptions& options, const char* name, int value) {
  OptionRecord& record = record_named(options, name, kSetOptionFailureMessage);
  switch (record.type) {
    // Any nonzero int makes a bool option true, for example 7 becomes true. An int option goes
    // through its bounds, and a rejected value is logged by assign_int before the throw.
    case OptionType::kBool: *static_cast<OptionRecordBool&>(record).value = value != 0; return;
    case OptionType::kInt:
      if (!assign_int(options.log_options, static_cast<OptionRecordInt&>(record), value))
        throw_catalog_error(kSetOptionFailureMessage, name);
      return;
    default: fail_type(options, record, kSetTypeMismatchMessage, kSetOptionFailureMessage);
  }
}

void set_option_double(VelquoraOptions& options, const char* name, double value) {
  OptionRecord& record = record_named(options, name, kSetOptionFailureMessage);
  if (record.type != OptionType::kDouble) fail_type(options, record, kSetTypeMismatchMessage, kSetOptionFailureMessage);
  if (!assign_double(options.log_options, static_cast<OptionRecordDouble&>(record), value))
    throw_catalog_error(kSetOptionFailureMessage, name);
}

void set_option_bool(VelquoraOptions& options, const char* name, bool value) {
  OptionRecord& record = record_named(options, name, kSetOptionFailureMessage);
  switch (record.type) {
    case OptionType::kBool: *static_cast<OptionRecordBool&>(record).value = value; return;
    case OptionType::kInt:
      // true and false become 1 and 0 and still pass the bounds, so an int option whose bounds
      // exclude 1 rejects true.
      if (!assign_int(options.log_options, static_cast<OptionRecordInt&>(record), value ? 1 : 0))
        throw_catalog_error(kSetOptionFailureMessage, name);
      return;
    default: fail_type(options, record, kSetTypeMismatchMessage, kSetOptionFailureMessage);
  }
}

void set_option_string(VelquoraOptions& options, const char* name, const char* text) {
  // Checked here because std::string_view(name) below needs a non-null name.
  if (name == nullptr) throw_catalog_error(kSetOptionFailureMessage, "");
  if (std::string_view(name) == "log_file") {
    set_log_file(options, text);
    return;
  }
  // A null text is thrown without a log message; any other failure has been logged by
  // set_option_from_text.
  if (text == nullptr || options.set_option_from_text(name, text) != 0)
    throw_catalog_error(kSetOptionFailureMessage, name);
}

int VelquoraOptions::set_option_from_text(std::string_view name, std::string_view text) {
  OptionRecord* record = find_record(name);
  if (record == nullptr) return 1;
  bool set = false;
  // Any type other than bool, int or double is handled as a string record.
  switch (record->type) {
    case OptionType::kBool: set = set_bool_from_text(log_options, static_cast<OptionRecordBool&>(*record), text); break;
    case OptionType::kInt: set = set_int_from_text(log_options, static_cast<OptionRecordInt&>(*record), text); break;
    case OptionType::kDouble:
      set = set_double_from_text(log_options, static_cast<OptionRecordDouble&>(*record), text);
      break;
    default: set = assign_string(log_options, static_cast<OptionRecordString&>(*record), text); break;
  }
  return set ? 0 : 2;
}

void set_log_file(VelquoraOptions& options, const char* file_name) {
  // A null name throws with the cannot-open message and leaves the current file open.
  if (file_name == nullptr) throw_catalog_error(kCannotOpenFileMessage, "");
  std::string value(file_name);
  FILE* stream = nullptr;
  // An empty name leaves stream null, so the steps below only close the current file and store an
  // empty name.
  if (!value.empty()) {
    // Opened before the current file is closed, so a bad name loses nothing;
    // "e": the log file is not handed to child processes.
    stream = std::fopen(value.c_str(), "a+e");
    if (stream == nullptr) throw_catalog_error(kCannotOpenFileMessage, file_name);
  }
  // close_log_file empties log_file, which is then replaced with the new name.
  close_log_file(options);
  options.log_options.log_stream = stream;
  options.log_file = std::move(value);
}

void close_log_file(VelquoraOptions& options) noexcept {
  // exchange clears log_stream before the file is closed, so the log settings never keep a closed
  // stream.
  if (FILE* stream = std::exchange(options.log_options.log_stream, nullptr)) {
    std::fflush(stream);
    std::fclose(stream);
  }
  options.log_file.clear();
}

}  // namespace velquora::cpp_impl

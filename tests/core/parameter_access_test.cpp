/*
 * Tests typed reading and writing of options by name, and setting options from text. A fixture
 * wraps each call in guarded, the way a model forwards its operations. A failing call leaves error
 * code -1 with an error text and returns a fallback value. Type mismatches and rejected values
 * also log one error entry through the captured callback, while unknown or null names log nothing.
 * A successful call clears an earlier error. Other tests cover text-parsing rules per type and the
 * log_file option, which opens, switches and closes the log stream and reports when a file cannot
 * be opened.
 */
#include <gtest/gtest.h>

#include <dirent.h>

#include <charconv>
#include <cmath>
#include <fstream>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "core/error_info.h"
#include "core/logger.h"
#include "core/options/option_record.h"
#include "core/options/options.h"
#include "core/options/parameter_access.h"
#include "tests/support/file_text.h"
#include "tests/support/scratch_folder.h"

using namespace velquora::cpp_impl;

namespace {

constexpr double kInf = std::numeric_limits<double>::infinity();
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// A concrete ErrorInfoBase, so the tests can read the error code and text that guarded sets.
struct ErrorState : ErrorInfoBase<velquora::IErrorInfo> {};

struct Logged {
  int type;
  std::string text;
};

// The log callback. It appends each message's type and text to the vector passed as callback data.
void capture(int type, const char* text, void* data) {
  static_cast<std::vector<Logged>*>(data)->push_back({type, text});
}

// Counts the entries of /proc/self/fd, which includes the directory's own descriptor and the dot
// entries. Tests only compare two counts, so these fixed extras cancel out.
int open_descriptor_count() {
  int count = 0;
  if (DIR* dir = opendir("/proc/self/fd")) {
    while (readdir(dir) != nullptr) ++count;
    closedir(dir);
  }
  return count;
}

enum class Kind { Int, Dbl, String, Bool };

// One call of the model's typed operations: the number serves Int, Dbl and
// Bool (non-zero is true), the text serves String.
struct Call {
  Kind kind;
  const char* name;
  double number = 0;
  const char* text = nullptr;
};

// The table and error state behind one model, reached the way the model
// forwards its operations.
class ParameterAccess : public ::testing::Test {
 protected:
  // Routes all log output of this table into logged before each test.
  void SetUp() override {
    options.log_options.log_callback = capture;
    options.log_options.log_callback_data = &logged;
  }

  // Every call made through get is expected to fail, so each result must equal the fallback given
  // to guarded: 0, 0.0, null or false.
  void get(const Call& c) {
    switch (c.kind) {
      case Kind::Int: EXPECT_EQ(GetInt(c.name), 0) << c.name; break;
      case Kind::Dbl: EXPECT_EQ(GetDbl(c.name), 0.0) << c.name; break;
      case Kind::String: EXPECT_EQ(GetString(c.name), nullptr) << c.name; break;
      case Kind::Bool: EXPECT_FALSE(GetBool(c.name)) << c.name; break;
    }
  }

  // The number is cast to int for Int, so a fractional value is truncated. Bool uses non-zero as
  // true.
  void set(const Call& c) {
    switch (c.kind) {
      case Kind::Int: guarded(&error, [&] { set_option_int(options, c.name, static_cast<int>(c.number)); }); break;
      case Kind::Dbl: guarded(&error, [&] { set_option_double(options, c.name, c.number); }); break;
      case Kind::String: guarded(&error, [&] { set_option_string(options, c.name, c.text); }); break;
      case Kind::Bool: guarded(&error, [&] { set_option_bool(options, c.name, c.number != 0); }); break;
    }
  }

  // guarded returns the given fallback when the wrapped call fails, and the value read otherwise.
  int GetInt(const char* name) {
    return guarded(&error, 0, [&] { return get_option_int(options, name); });
  }
  double GetDbl(const char* name) {
    return guarded(&error, 0.0, [&] { return get_option_double(options, name); });
  }
  // Returns c_str of the stored string, so the pointer stays valid only while that option is
  // unchanged.
  const char* GetString(const char* name) {
    return guarded(&error, nullptr, [&]() -> const char* { return get_option_string(options, name).c_str(); });
  }
  bool GetBool(const char* name) {
    return guarded(&error, false, [&] { return get_option_bool(options, name); });
  }
  void SetLogFile(const char* file_name) {
    guarded(&error, [&] { set_log_file(options, file_name); });
  }

  // The option's value as text, whatever its type, read from its record.
  std::string value_of(const char* name) const {
    const OptionRecord* record = options.find_record(name);
    if (record == nullptr) return "<unknown>";
    switch (record->type) {
      case OptionType::kBool: return *static_cast<const OptionRecordBool*>(record)->value ? "true" : "false";
      case OptionType::kInt: return std::to_string(*static_cast<const OptionRecordInt*>(record)->value);
      case OptionType::kDouble: {
        char buffer[64];
        const double value = *static_cast<const OptionRecordDouble*>(record)->value;
        return std::string(buffer, std::to_chars(buffer, buffer + sizeof buffer, value).ptr);
      }
      // Any type not handled above is read as a string record.
      default: return *static_cast<const OptionRecordString*>(record)->value;
    }
  }

  // The error code must be -1 and the text must match. An empty log_text means nothing may be
  // logged. Otherwise exactly one entry of error type is expected, carrying the fixed prefix
  // before the text.
  void expect_failure(const std::string& error_text, const std::string& log_text) {
    EXPECT_EQ(error.GetErrorCode(), -1);
    EXPECT_STREQ(error.GetErrorText(), error_text.c_str());
    if (log_text.empty()) {
      EXPECT_TRUE(logged.empty()) << logged.front().text;
    } else {
      ASSERT_EQ(logged.size(), 1u);
      EXPECT_EQ(logged[0].type, LogMessageType::error);
      EXPECT_EQ(logged[0].text, "ОШИБКА: " + log_text);
    }
  }

  std::string temp_path(const char* file) const { return scratch.file(file); }

  velquora::test::ScratchFolder scratch;
  VelquoraOptions options;
  ErrorState error;
  std::vector<Logged> logged;
};

// The catalog text with its one "%s" filled in.
std::string format_message(const char* format, const std::string& name) {
  std::string text = format;
  return text.replace(text.find("%s"), 2, name);
}

// The error texts guarded leaves for a failed get and a failed set. Each one embeds the option
// name in brackets.
std::string get_failure(const std::string& name) { return "Ошибка получения параметра [" + name + "]"; }
std::string set_failure(const std::string& name) { return "Ошибка изменения параметра [" + name + "]"; }

}  // namespace

// GetBool on an int option reads any non-zero value as true. So 300 gives true and 0 gives false,
// and no error is left.
TEST_F(ParameterAccess, GettersReadValuesOfTheirTypeAndIntsAsBool) {
  EXPECT_EQ(GetInt("remote_timeout"), 300);
  EXPECT_EQ(GetDbl("mip_rel_gap"), 1e-4);
  EXPECT_EQ(GetDbl("time_limit"), kInf);
  EXPECT_STREQ(GetString("presolve"), "on");
  EXPECT_TRUE(GetBool("output_flag"));
  EXPECT_TRUE(GetBool("remote_timeout"));  // 300 is not 0
  EXPECT_FALSE(GetBool("threads"));        // 0
  EXPECT_EQ(error.GetErrorCode(), 0);
  EXPECT_TRUE(logged.empty());
}

// For a type mismatch, the logged message names the type of the record found, not the type asked
// for; Int on output_flag names bool. Unknown names, including case variants, a trailing blank, an
// empty name and a null name, leave only the error text. A null name appears as an empty name in
// that text.
TEST_F(ParameterAccess, GetterFailuresNameTheTypeFound) {
  const char* bool_found = "Неверный тип значения для получения параметра [%s] - ожидается bool\n";
  const char* int_found = "Неверный тип значения для получения параметра [%s] - ожидается интегральный тип\n";
  const char* double_found = "Неверный тип значения для получения параметра [%s] - ожидается тип double\n";
  const char* string_found = "Неверный тип значения для получения параметра [%s] - ожидается string\n";
  struct Case {
    Call call;
    const char* message;  // null: unknown name, nothing logged
  } cases[] = {
      {{Kind::Int, "output_flag"}, bool_found},
      {{Kind::Int, "time_limit"}, double_found},
      {{Kind::Int, "presolve"}, string_found},
      {{Kind::Dbl, "output_flag"}, bool_found},
      {{Kind::Dbl, "threads"}, int_found},
      {{Kind::Dbl, "presolve"}, string_found},
      {{Kind::String, "output_flag"}, bool_found},
      {{Kind::String, "threads"}, int_found},
      {{Kind::String, "time_limit"}, double_found},
      {{Kind::Bool, "time_limit"}, double_found},
      {{Kind::Bool, "presolve"}, string_found},
      {{Kind::Int, "Threads"}, nullptr},
      {{Kind::Dbl, "time_limit "}, nullptr},
      {{Kind::String, "Presolve"}, nullptr},
      {{Kind::Bool, ""}, nullptr},
      {{Kind::Int, nullptr}, nullptr},
  };
  // logged is cleared on each pass, so expect_failure sees only the entries from this call.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.name != nullptr ? c.call.name : "(null)");
    logged.clear();
    get(c.call);
    const std::string name = c.call.name != nullptr ? c.call.name : "";
    expect_failure(get_failure(name), c.message != nullptr ? format_message(c.message, name) : "");
  }
}

// A bool set on an int option stores 1 or 0. An int set on a bool option stores any non-zero value
// as true, so 2 gives true. Int bounds are inclusive, so 10 and 600 both fit.
TEST_F(ParameterAccess, TypedSettersStoreAcceptedValues) {
  struct Case {
    Call call;
    const char* value;
  } cases[] = {
      {{Kind::Bool, "keep_n_rows", 1}, "1"},
      {{Kind::Bool, "keep_n_rows", 0}, "0"},
      {{Kind::Bool, "velquora_debug_level", 1}, "1"},
      {{Kind::Bool, "output_flag", 0}, "false"},
      {{Kind::Int, "output_flag", 2}, "true"},
      {{Kind::Int, "remote_timeout", 10}, "10"},  // bounds are inclusive
      {{Kind::Int, "remote_timeout", 600}, "600"},
      {{Kind::Int, "output_flag", 0}, "false"},
      {{Kind::Dbl, "mip_rel_gap", 0}, "0"},
      {{Kind::Dbl, "time_limit", kInf}, "inf"},
      {{Kind::Dbl, "time_limit", 2.5}, "2.5"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.call.name);
    // An earlier failure is set first, which proves that a successful set resets the code to 0 and
    // the text to empty.
    error.set_error(-1, "earlier failure");
    set(c.call);
    EXPECT_EQ(value_of(c.call.name), c.value);
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_STREQ(error.GetErrorText(), "");
  }
  EXPECT_TRUE(logged.empty());
}

// Out-of-range values are logged with the value. Doubles print with six decimals, so -1 becomes
// "-1.000000" and 1e10 becomes "10000000000.000000", and NaN is rejected. A bool set on
// remote_timeout stores 1, below its lower bound of 10, so it is rejected. Every failure leaves
// the stored value as it was.
TEST_F(ParameterAccess, TypedSetterFailuresLogAndKeepTheValue) {
  const char* bool_found = "Неверный тип значения для задания параметра [%s] - ожидается bool\n";
  const char* int_found =
      "Неверный тип значения для задания параметра [%s] - ожидается целое число/строка с целым "
      "числом\n";
  const char* double_found = "Неверный тип значения для задания параметра [%s] - ожидается double/float\n";
  const char* string_found = "Неверный тип значения для задания параметра [%s] - ожидается строка\n";
  struct Case {
    Call call;
    std::string message;  // empty: unknown name, nothing logged
  } cases[] = {
      {{Kind::Int, "remote_timeout", 5}, "Неверное значение для параметра [remote_timeout] - [5]\n"},
      {{Kind::Int, "threads", -1}, "Неверное значение для параметра [threads] - [-1]\n"},
      {{Kind::Bool, "remote_timeout", 1}, "Неверное значение для параметра [remote_timeout] - [1]\n"},
      {{Kind::Dbl, "mip_rel_gap", -1}, "Неверное значение для параметра [mip_rel_gap] - [-1.000000]\n"},
      {{Kind::Dbl, "time_limit", kNaN}, "Неверное значение для параметра [time_limit] - [nan]\n"},
      {{Kind::Dbl, "factor_pivot_threshold", 1e10},
       "Неверное значение для параметра [factor_pivot_threshold] - [10000000000.000000]\n"},
      {{Kind::Int, "time_limit", 1}, format_message(double_found, "time_limit")},
      {{Kind::Int, "presolve", 1}, format_message(string_found, "presolve")},
      {{Kind::Bool, "time_limit", 1}, format_message(double_found, "time_limit")},
      {{Kind::Bool, "presolve", 1}, format_message(string_found, "presolve")},
      {{Kind::Dbl, "threads", 8}, format_message(int_found, "threads")},
      {{Kind::Dbl, "output_flag", 1}, format_message(bool_found, "output_flag")},
      {{Kind::Dbl, "presolve", 1}, format_message(string_found, "presolve")},
      {{Kind::Int, "Threads", 1}, ""},
      {{Kind::Dbl, "Time_limit", 1}, ""},
      {{Kind::Bool, "Output_flag", 1}, ""},
      {{Kind::Int, nullptr, 1}, ""},
  };
  for (const Case& c : cases) {
    const std::string name = c.call.name != nullptr ? c.call.name : "";
    SCOPED_TRACE(name);
    logged.clear();
    // For a null name, value_of("") gives "<unknown>" both before and after, so the check still
    // holds.
    const std::string before = value_of(c.call.name != nullptr ? c.call.name : "");
    set(c.call);
    expect_failure(set_failure(name), c.message);
    EXPECT_EQ(value_of(name.c_str()), before);
  }
}

// Bool text is matched without regard to case among on/off, true/false, t/f and 0/1. Int and
// double text may carry surrounding blanks, tabs and line ends, and a leading '+'. "1e3" gives
// 1000 and "INF" gives inf. String options store the text exactly as given, including blanks, case
// and the empty string.
TEST_F(ParameterAccess, SettingFromTextAcceptsEachTypesForms) {
  struct Case {
    const char* name;
    const char* text;
    const char* value;
  } cases[] = {
      {"output_flag", "Off", "false"},
      {"output_flag", "TRUE", "true"},
      {"output_flag", "f", "false"},
      {"output_flag", "T", "true"},
      {"output_flag", "0", "false"},
      {"output_flag", "1", "true"},
      {"output_flag", "FALSE", "false"},
      {"output_flag", "oN", "true"},
      {"threads", " \t8 \r\n", "8"},
      {"threads", "+12", "12"},
      {"threads", "0", "0"},
      {"keep_n_rows", "-1", "-1"},
      {"time_limit", "1e3", "1000"},
      {"time_limit", " 2.5\t", "2.5"},
      {"time_limit", "INF", "inf"},
      {"mip_rel_gap", "+0", "0"},
      {"presolve", "STRONG", "STRONG"},
      {"temp_folder_path", " any text / here ", " any text / here "},
      {"http_proxy", "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " <- '" + c.text + "'");
    set({Kind::String, c.name, 0, c.text});
    EXPECT_EQ(error.GetErrorCode(), 0);
    EXPECT_EQ(value_of(c.name), c.value);
  }
  EXPECT_STREQ(GetString("presolve"), "STRONG");  // its own case kept
  EXPECT_TRUE(logged.empty());
}

// Text must be wholly a value. Bool text is not trimmed, so " on" fails, and an int must be all
// digits after trimming. Int values beyond the int range are rejected as written: 4294967304 is
// 2^32+8, and it is not narrowed to 8. A double that parses but is out of range shows six decimals
// ("-5" becomes "-5.000000"). Text that does not parse shows as given.
TEST_F(ParameterAccess, SettingFromTextRejectsTextsThatAreNotWhollyAValue) {
  auto rejected = [](const std::string& name, const std::string& value) {
    return "Неверное значение для параметра [" + name + "] - [" + value + "]\n";
  };
  auto not_integer = [](const std::string& name) {
    return "Неверный тип значения для задания параметра [" + name + "] - ожидается целое число/строка с целым числом\n";
  };
  auto not_bool = [](const std::string& text, const std::string& name) {
    return "Ошибка конвертации значения [" + text + "] в bool для параметра [" + name + "]\n";
  };
  struct Case {
    const char* name;
    const char* text;
    std::string message;  // empty: unknown name, nothing logged
  } cases[] = {
      {"output_flag", "no", not_bool("no", "output_flag")},
      {"output_flag", " on", not_bool(" on", "output_flag")},  // no blanks removed
      {"output_flag", "", not_bool("", "output_flag")},
      {"threads", "8x", not_integer("threads")},
      {"threads", "", not_integer("threads")},
      {"threads", " \t ", not_integer("threads")},
      {"threads", "1e3", not_integer("threads")},
      {"threads", "+-1", not_integer("threads")},
      {"threads", "8 9", not_integer("threads")},
      {"threads", "-1", rejected("threads", "-1")},
      {"threads", " 4294967304 ", rejected("threads", "4294967304")},  // not narrowed to 8
      {"threads", "-99999999999999999999999", rejected("threads", "-99999999999999999999999")},
      {"remote_timeout", "5", rejected("remote_timeout", "5")},
      {"time_limit", "abc", rejected("time_limit", "abc")},
      {"time_limit", "12x", rejected("time_limit", "12x")},
      {"time_limit", "", rejected("time_limit", "")},
      {"time_limit", "1e3 word", rejected("time_limit", "1e3 word")},
      {"time_limit", "-5", rejected("time_limit", "-5.000000")},
      {"time_limit", "nan", rejected("time_limit", "nan")},
      {"presolve", "medium", rejected("presolve", "medium")},
      {"Presolve", "on", ""},
      {"log_File", "x.log", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " <- '" + c.text + "'");
    logged.clear();
    const std::string before = value_of(c.name);
    set({Kind::String, c.name, 0, c.text});
    expect_failure(set_failure(c.name), c.message);
    EXPECT_EQ(value_of(c.name), before);
  }
}

// set_option_from_text returns 0 on success and 1 for an unknown name, with nothing logged. It
// returns 2 for a bad value, with one entry logged, and the earlier value 3 is kept.
TEST_F(ParameterAccess, SetOptionFromTextReportsWhichStepFailed) {
  EXPECT_EQ(options.set_option_from_text("threads", "3"), 0);
  EXPECT_EQ(options.set_option_from_text("no_such_option", "3"), 1);
  EXPECT_TRUE(logged.empty());
  EXPECT_EQ(options.set_option_from_text("threads", "three"), 2);
  EXPECT_EQ(logged.size(), 1u);
  EXPECT_EQ(options.threads, 3);
}

// A null name or a null text fails with only the error text and leaves presolve at "on". A null
// log file name gives the open-failure text with an empty file name.
TEST_F(ParameterAccess, NullTextsFailWithoutCrashing) {
  set({Kind::String, nullptr, 0, "on"});
  expect_failure(set_failure(""), "");
  set({Kind::String, "presolve", 0, nullptr});
  expect_failure(set_failure("presolve"), "");
  EXPECT_EQ(value_of("presolve"), "on");
  SetLogFile(nullptr);
  expect_failure("Невозможно открыть файл \n", "");
}

// Setting a log file opens one more descriptor and appends to existing content. Switching files
// closes the first one, so the count stays one above the start. Setting an empty name closes the
// stream, nulls log_stream and returns the count to the start. So "three" reaches neither file.
TEST_F(ParameterAccess, LogFileOptionSwitchesFiles) {
  const std::string first = temp_path("first.log");
  const std::string second = temp_path("second.log");
  { std::ofstream(first) << "kept\n"; }  // appended to, never truncated
  const int descriptors = open_descriptor_count();

  SetLogFile(first.c_str());
  EXPECT_EQ(error.GetErrorCode(), 0);
  EXPECT_EQ(open_descriptor_count(), descriptors + 1);
  log_text(options.log_options, LogMessageType::info, "one\n");

  set({Kind::String, "log_file", 0, second.c_str()});
  EXPECT_EQ(error.GetErrorCode(), 0);
  EXPECT_STREQ(GetString("log_file"), second.c_str());
  EXPECT_EQ(open_descriptor_count(), descriptors + 1);  // the first file was closed
  log_text(options.log_options, LogMessageType::info, "two\n");

  // An earlier failure is set first, which proves that setting an empty name counts as success and
  // clears the error.
  error.set_error(-1, "earlier failure");
  set({Kind::String, "log_file", 0, ""});
  EXPECT_EQ(error.GetErrorCode(), 0);
  EXPECT_EQ(options.log_options.log_stream, nullptr);
  EXPECT_STREQ(GetString("log_file"), "");
  EXPECT_EQ(open_descriptor_count(), descriptors);
  log_text(options.log_options, LogMessageType::info, "three\n");

  EXPECT_EQ(velquora::test::read_text(first), "kept\none\n");
  EXPECT_EQ(velquora::test::read_text(second), "two\n");
}

// When the new file cannot be opened, the failure carries the path and nothing is logged. The
// option keeps the current path and its stream still receives text. close_log_file then clears
// both the stream and the option value.
TEST_F(ParameterAccess, LogFileThatCannotBeOpenedKeepsTheCurrentOne) {
  const std::string current = temp_path("current.log");
  const std::string missing_dir = temp_path("no_such_dir/x.log");
  SetLogFile(current.c_str());

  set({Kind::String, "log_file", 0, missing_dir.c_str()});
  expect_failure("Невозможно открыть файл " + missing_dir + "\n", "");
  EXPECT_EQ(value_of("log_file"), current);
  log_text(options.log_options, LogMessageType::info, "still here\n");
  EXPECT_EQ(velquora::test::read_text(current), "still here\n");

  close_log_file(options);
  EXPECT_EQ(options.log_options.log_stream, nullptr);
  EXPECT_EQ(value_of("log_file"), "");
}

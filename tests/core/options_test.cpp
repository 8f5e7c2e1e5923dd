/*
 * Tests the option table built by VelquoraOptions. Construction creates one record per row of
 * kOptionRows, in table order, and each record points at a field of the same table. A
 * name-to-position index is shared by every table. The tests check defaults, bounds, advanced
 * flags and marks, catalog descriptions, case-insensitive allowed string values, resetting,
 * copying values between tables, rebuilding, and log switches that point at option fields. They
 * also check the duplicate checks in build_option_index.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "core/logger.h"
#include "core/message_catalog.h"
#include "core/options/option_index.h"
#include "core/options/option_table.h"
#include "core/options/options.h"

using namespace velquora::cpp_impl;

namespace {

// Used both as the default and as the upper bound of doubles that have no finite limit.
constexpr double kInf = std::numeric_limits<double>::infinity();

// find_record returns a base-class pointer, and dynamic_cast confirms the record's real type.
// Throwing makes a wrong name or wrong type fail the test with the name attached, instead of
// dereferencing null.
template <typename Record>
const Record& record_of(const VelquoraOptions& options, const char* name) {
  const auto* typed = dynamic_cast<const Record*>(options.find_record(name));
  if (typed == nullptr) throw std::runtime_error(std::string("no record of that type: ") + name);
  return *typed;
}

}  // namespace

// There are 119 records, with capacity reserved for at least 128. Each record mirrors row i of
// kOptionRows, and the shared index maps its name back to position i.
TEST(OptionsTable, FreshTableHoldsEveryRecordInTableOrder) {
  VelquoraOptions options;
  ASSERT_EQ(options.records.size(), 119u);
  EXPECT_GE(options.records.capacity(), 128u);
  EXPECT_EQ(options.records.front()->name, "presolve");
  EXPECT_EQ(options.records[3]->name, "time_limit");
  EXPECT_EQ(options.records[28]->name, "output_flag");
  EXPECT_EQ(options.records.back()->name, "emphasis_mip");
  for (std::size_t i = 0; i < options.records.size(); ++i) {
    EXPECT_EQ(options.records[i]->name, kOptionRows[i].name);
    EXPECT_EQ(options.index->at(options.records[i]->name), i);
  }
}

// The log_options pointers for stream, callback and callback data start null, so nothing is logged
// until a caller sets them.
TEST(OptionsTable, DefaultsAfterConstruction) {
  VelquoraOptions options;
  EXPECT_EQ(options.presolve, "on");
  EXPECT_EQ(options.time_limit, kInf);
  EXPECT_EQ(options.mip_start_completion_node_limit, -1);
  EXPECT_EQ(options.remote_timeout, 300);
  EXPECT_TRUE(options.output_flag);
  EXPECT_TRUE(options.log_to_console);
  EXPECT_FALSE(options.log_display_systime);
  EXPECT_EQ(options.log_file, "");
  EXPECT_EQ(options.temp_folder_path, "");
  EXPECT_EQ(options.http_proxy, "");
  EXPECT_EQ(options.multiprocess_cpu_mask, "auto");
  EXPECT_EQ(options.mip_max_nodes, std::numeric_limits<int32_t>::max());
  EXPECT_EQ(options.rebuild_refactor_solution_error_tolerance, 1e-8);
  EXPECT_EQ(options.log_options.log_stream, nullptr);
  EXPECT_EQ(options.log_options.log_callback, nullptr);
  EXPECT_EQ(options.log_options.log_callback_data, nullptr);
}

// Samples bounds, defaults, advanced flags and marks for records of each of the four types.
TEST(OptionsTable, SampleRowsOfEachType) {
  VelquoraOptions options;

  struct BoolCase {
    const char* name;
    bool default_value;
    bool advanced;
    uint8_t mark;
  };
  for (const BoolCase& c :
       {BoolCase{"compute_iis", false, false, 0}, BoolCase{"log_to_console", true, false, 1},
        BoolCase{"run_crossover", true, true, 0}, BoolCase{"write_zeroes_to_solution", true, false, 1}}) {
    const auto& r = record_of<OptionRecordBool>(options, c.name);
    EXPECT_EQ(r.type, OptionType::kBool);
    EXPECT_EQ(r.default_value, c.default_value) << c.name;
    EXPECT_EQ(r.advanced, c.advanced) << c.name;
    EXPECT_EQ(r.mark, c.mark) << c.name;
  }

  struct IntCase {
    const char* name;
    int lower, default_value, upper;
    bool advanced;
  };
  // min_allowed_cost_scale_factor has a default equal to its lower bound of -20, so bounds are
  // used inclusively here.
  for (const IntCase& c :
       {IntCase{"remote_timeout", 10, 300, 600, true},
        IntCase{"mip_start_completion_node_limit", -3, -1, 2000000000, false},
        IntCase{"min_allowed_cost_scale_factor", -20, -20, 0, true}, IntCase{"emphasis_mip", 0, 0, 6, true}}) {
    const auto& r = record_of<OptionRecordInt>(options, c.name);
    EXPECT_EQ(r.type, OptionType::kInt);
    EXPECT_EQ(r.lower_bound, c.lower) << c.name;
    EXPECT_EQ(r.default_value, c.default_value) << c.name;
    EXPECT_EQ(r.upper_bound, c.upper) << c.name;
    EXPECT_EQ(r.advanced, c.advanced) << c.name;
  }

  struct DoubleCase {
    const char* name;
    double lower, default_value, upper;
    bool advanced;
  };
  // objective_bound shows that a lower bound may be negative infinity.
  for (const DoubleCase& c :
       {DoubleCase{"time_limit", 0, kInf, kInf, false}, DoubleCase{"icrash_starting_weight", 1e-10, 0.001, 1e50, false},
        DoubleCase{"objective_bound", -kInf, kInf, kInf, false},
        DoubleCase{"presolve_pivot_threshold", 0.0008, 0.01, 0.5, true}}) {
    const auto& r = record_of<OptionRecordDouble>(options, c.name);
    EXPECT_EQ(r.type, OptionType::kDouble);
    EXPECT_EQ(r.lower_bound, c.lower) << c.name;
    EXPECT_EQ(r.default_value, c.default_value) << c.name;
    EXPECT_EQ(r.upper_bound, c.upper) << c.name;
    EXPECT_EQ(r.advanced, c.advanced) << c.name;
  }

  struct StringCase {
    const char* name;
    const char* default_value;
    std::size_t allowed;
    bool advanced;
  };
  // allowed is the size of allowed_values. A count of 0 means the record lists no allowed values.
  for (const StringCase& c :
       {StringCase{"solver", "auto", 8, false}, StringCase{"called_method", "solve", 2, false},
        StringCase{"multiprocess", "auto", 3, false}, StringCase{"remote_solver_type", "auto", 0, true},
        StringCase{"icrash_strategy", "ICA", 0, false}}) {
    const auto& r = record_of<OptionRecordString>(options, c.name);
    EXPECT_EQ(r.type, OptionType::kString);
    EXPECT_EQ(r.default_value, c.default_value) << c.name;
    EXPECT_EQ(r.allowed_values.size(), c.allowed) << c.name;
    EXPECT_EQ(r.advanced, c.advanced) << c.name;
  }
}

// Treats the first sizeof(VelquoraOptionsStruct) bytes of options as the value struct. It checks
// that every record's value pointer falls inside that span, so no record points outside its own
// table.
TEST(OptionsTable, EveryRecordGovernsItsOwnField) {
  VelquoraOptions options;
  const auto* begin = reinterpret_cast<const char*>(&options);
  const auto* end = begin + sizeof(VelquoraOptionsStruct);
  for (const auto& record : options.records) {
    const auto* value = static_cast<const char*>(record->get_value_ptr());
    EXPECT_TRUE(value >= begin && value < end) << record->name;
  }
  // Distinct fields: the process index would have refused duplicates.
  EXPECT_NO_THROW(build_option_index(options.records));
}

// Rows with a catalog_index of zero or more must get the catalog message as their description.
// Rows with a negative index carry their text directly, as shown by parallel and remote_timeout.
// The marks across all rows add up to 19.
TEST(OptionsTable, DescriptionsAndMarks) {
  VelquoraOptions options;
  int marked = 0;
  for (std::size_t i = 0; i < kOptionCount; ++i) {
    const OptionRow& row = kOptionRows[i];
    const OptionRecord& record = *options.records[i];
    marked += record.mark;
    if (row.description.catalog_index >= 0) {
      EXPECT_FALSE(record.description.empty()) << record.name;
      EXPECT_EQ(record.description, MessageCatalog::get_message(row.description.catalog_index));
    }
  }
  EXPECT_EQ(marked, 19);
  EXPECT_EQ(options.find_record("remote_timeout")->description,
            "Максимальное время ожидания сервера удаленных вычислений (Nimbarest), сек");
  EXPECT_EQ(options.find_record("solver")->description, "");
  EXPECT_EQ(options.find_record("parallel")->description, "Parallel option: \"off\", \"auto\" or \"on\"");
  // Inner runs of blanks belong to the text.
  EXPECT_NE(options.find_record("emphasis_mip")->description.find(".        Дефолтный : 0;"), std::string::npos);
}

// Lookup requires the exact spelling. A different case, a trailing blank or an empty name all
// miss, and find_record returns null for a miss instead of throwing.
TEST(OptionsTable, LookupIsExactAndCaseSensitive) {
  VelquoraOptions options;
  EXPECT_EQ(options.index->at("presolve"), 0u);
  EXPECT_EQ(options.index->at("emphasis_mip"), 118u);
  struct Case {
    const char* name;
    bool found;
  };
  for (const Case& c : {Case{"time_limit", true}, Case{"Presolve", false}, Case{"TIME_LIMIT", false},
                        Case{"presolve ", false}, Case{"", false}}) {
    EXPECT_EQ(options.index->count(c.name) != 0, c.found) << c.name;
    EXPECT_EQ(options.find_record(c.name) != nullptr, c.found) << c.name;
  }
  // The record's value pointer is the address of the table field, so reads and writes through the
  // record act on the field itself.
  EXPECT_EQ(options.find_record("time_limit")->get_value_ptr(), &options.time_limit);
}

// allowed_values compares without regard to case, so count("ON") finds "on" and allows("Strong")
// succeeds. Iteration runs in case-insensitive sorted order, as the lp_method list shows.
TEST(OptionsTable, AllowedValuesIgnoreCase) {
  VelquoraOptions options;
  const auto& presolve = record_of<OptionRecordString>(options, "presolve");
  EXPECT_EQ(presolve.allowed_values.count("ON"), 1u);
  EXPECT_TRUE(presolve.allows("Strong"));
  EXPECT_FALSE(presolve.allows("medium"));
  EXPECT_TRUE(record_of<OptionRecordString>(options, "temp_folder_path").allows("any/path"));

  const auto& lp_method = record_of<OptionRecordString>(options, "lp_method");
  EXPECT_EQ(std::vector<std::string>(lp_method.allowed_values.begin(), lp_method.allowed_values.end()),
            (std::vector<std::string>{"auto", "barrier", "dual", "primal"}));
}

// The constructor writes the default into the field, replacing "old" with "Fast", and leaves
// advanced false. Entries that differ only in case keep the first spelling. So "fast", "SLOW",
// "Fast", "slow", "x" become fast, SLOW, x.
TEST(OptionsTable, StringRecordDropsCaseDuplicatesAndResetsItsField) {
  std::string value = "old";
  OptionRecordString record(0, "mode", "Mode", &value, "Fast", {"fast", "SLOW", "Fast", "slow", "x"});
  EXPECT_EQ(value, "Fast");
  EXPECT_FALSE(record.advanced);
  EXPECT_EQ(std::vector<std::string>(record.allowed_values.begin(), record.allowed_values.end()),
            (std::vector<std::string>{"fast", "SLOW", "x"}));
}

// reset_to_default writes only its own record's field, leaving other options and the log stream
// untouched.
TEST(OptionsTable, ResetToDefaultTouchesOnlyTheValue) {
  VelquoraOptions options;
  options.log_file = "run.log";
  options.remote_timeout = 42;
  options.find_record("log_file")->reset_to_default();
  EXPECT_EQ(options.log_file, "");
  EXPECT_EQ(options.remote_timeout, 42);
  EXPECT_EQ(options.log_options.log_stream, nullptr);
}

// Both tables use one index object, which is the same object process_option_index returns. Values
// stay per table, so changing one table does not affect the other.
TEST(OptionsTable, TablesShareOneIndexButNotValues) {
  VelquoraOptions first;
  VelquoraOptions second;
  EXPECT_EQ(first.index, second.index);
  EXPECT_EQ(first.index, &process_option_index(first.records));

  second.remote_timeout = 60;
  EXPECT_EQ(first.remote_timeout, 300);
  EXPECT_EQ(second.find_record("remote_timeout")->get_value_ptr(), &second.remote_timeout);
}

// Assigning only the value-struct part copies the values. The records and the log switch still
// point at the copy's own fields, not the source's.
TEST(OptionsTable, CopiedValuesKeepEachTableItsOwnRecords) {
  VelquoraOptions source;
  source.presolve = "off";
  source.output_flag = false;
  VelquoraOptions copy;
  static_cast<VelquoraOptionsStruct&>(copy) = source;
  EXPECT_EQ(copy.presolve, "off");
  EXPECT_EQ(copy.find_record("presolve")->get_value_ptr(), &copy.presolve);
  EXPECT_EQ(copy.log_options.output_flag, &copy.output_flag);
  EXPECT_FALSE(*copy.log_options.output_flag);
}

// build_option_records writes every default again and keeps the count at 119. It reuses the shared
// index instead of making a new one.
TEST(OptionsTable, RebuildingRestoresDefaults) {
  VelquoraOptions options;
  options.presolve = "off";
  options.time_limit = 5;
  const OptionIndex* index = options.index;
  options.build_option_records();
  EXPECT_EQ(options.presolve, "on");
  EXPECT_EQ(options.time_limit, kInf);
  EXPECT_EQ(options.records.size(), 119u);
  EXPECT_EQ(options.index, index);
}

// log_options holds pointers to the bool fields, not copies. So setting output_flag to false
// suppresses the very next log_message, and only "first" reaches the callback.
TEST(OptionsTable, LogSwitchesFollowTheOptionValues) {
  VelquoraOptions options;
  EXPECT_EQ(options.log_options.output_flag, &options.output_flag);
  EXPECT_EQ(options.log_options.log_to_console, &options.log_to_console);
  EXPECT_EQ(options.log_options.log_display_systime, &options.log_display_systime);

  std::vector<std::string> received;
  options.log_options.log_callback = [](int, const char* text, void* data) {
    static_cast<std::vector<std::string>*>(data)->push_back(text);
  };
  options.log_options.log_callback_data = &received;
  log_message(options.log_options, LogMessageType::info, "first\n");
  options.output_flag = false;
  log_message(options.log_options, LogMessageType::info, "second\n");
  EXPECT_EQ(received, std::vector<std::string>{"first\n"});
}

// An empty list gives an empty index, and a valid list maps each name to its position. Duplicates
// throw invalid_argument. The address check runs before the name check, so a record repeated in
// full reports the address message.
TEST(OptionIndexBuilder, RefusesDuplicates) {
  bool flag_a = false, flag_b = false;
  // Builds bool records as shared pointers. Two records may point at the same flag, which is how
  // the address duplicate is produced.
  auto record = [](const char* name, bool* value) {
    return std::make_shared<OptionRecordBool>(0, name, "", value, false, false);
  };
  EXPECT_TRUE(build_option_index({}).empty());
  const OptionIndex index = build_option_index({record("a", &flag_a), record("b", &flag_b)});
  EXPECT_EQ(index.at("b"), 1u);

  struct Case {
    OptionRecords records;
    const char* message;
  };
  const Case cases[] = {
      {{record("a", &flag_a), record("a", &flag_b)}, "Several options with the same name"},
      {{record("a", &flag_a), record("b", &flag_a)}, "Several options with the same address"},
      // The address is checked first.
      {{record("a", &flag_a), record("a", &flag_a)}, "Several options with the same address"},
  };
  // If no exception is thrown, ADD_FAILURE records the case. A thrown exception must carry exactly
  // the expected message.
  for (const Case& c : cases) {
    try {
      build_option_index(c.records);
      ADD_FAILURE() << "no exception for " << c.message;
    } catch (const std::invalid_argument& e) {
      EXPECT_STREQ(e.what(), c.message);
    }
  }
}

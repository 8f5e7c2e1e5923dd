/*
 * Tests how an option record writes its own documentation, both as commented text and as an HTML
 * list item, by capturing write_option output into a memory buffer. Each test builds a fresh
 * VelquoraOptions, assigns some fields directly, looks records up by name and compares the
 * complete written text. Untouched records write nothing when only changed values are asked for. A
 * NaN value counts as changed. A record named options_file writes nothing in either form, and a
 * null FILE pointer must not crash any record.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

#include "core/message_catalog.h"
#include "core/options/options.h"

using namespace velquora::cpp_impl;

namespace {

// Captures one write_option call as a string. open_memstream allocates the buffer itself. The
// buffer and size are only final after fclose flushes the stream, so the string must be built
// after the close. The buffer is then released with free.
std::string written(const OptionRecord& record, bool only_non_default, bool html) {
  char* buffer = nullptr;
  std::size_t size = 0;
  FILE* file = open_memstream(&buffer, &size);
  record.write_option(file, only_non_default, html);
  std::fclose(file);
  std::string text(buffer, size);
  std::free(buffer);
  return text;
}

// Expected descriptions are fetched from the catalog by index, so the tests follow the catalog
// text instead of copying it.
std::string catalog(int index) { return MessageCatalog::get_message(index); }

}  // namespace

// A fresh table holds only defaults, so with only_non_default set every record writes an empty
// string in both forms.
TEST(OptionDocumentation, FreshTableWritesNothingWhenOnlyChangesAreAsked) {
  VelquoraOptions options;
  for (const auto& record : options.records) {
    EXPECT_EQ(written(*record, true, false), "") << record->name;
    EXPECT_EQ(written(*record, true, true), "") << record->name;
  }
}

// The text form is a blank line, "# " and the description, a bracketed line with type, advanced
// flag, range and default, then "name = value". Int ranges use braces, double ranges use square
// brackets, and strings have no range. A string default is quoted but its current value is not.
// Doubles print in short form, so 2.5e-7 appears as 2.5e-07.
TEST(OptionDocumentation, TextForm) {
  VelquoraOptions options;
  options.remote_timeout = 120;
  options.output_flag = false;
  options.mip_abs_gap = 2.5e-7;
  options.presolve = "Strong";
  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"remote_timeout", "\n# " + catalog(429) +
                             "\n# [type: VelquoraInt, advanced: true, range: {10, 600}, default: 300]\n"
                             "remote_timeout = 120\n"},
      {"time_limit", "\n# " + catalog(430) +
                         "\n# [type: double, advanced: false, range: [0, inf], default: inf]\n"
                         "time_limit = inf\n"},
      {"mip_abs_gap", "\n# " + catalog(423) +
                          "\n# [type: double, advanced: false, range: [0, inf], default: 1e-06]\n"
                          "mip_abs_gap = 2.5e-07\n"},
      {"icrash_starting_weight",
       "\n# iCrash starting weight\n"
       "# [type: double, advanced: false, range: [1e-10, 1e+50], default: 0.001]\n"
       "icrash_starting_weight = 0.001\n"},
      {"output_flag",
       "\n# Включает или отключает вывод солвера.\n"
       "# [type: bool, advanced: false, range: {false, true}, default: true]\n"
       "output_flag = false\n"},
      {"presolve", "\n# " + catalog(427) +
                       "\n# [type: string, advanced: false, default: \"on\"]\n"
                       "presolve = Strong\n"},
  };
  // only_non_default is false here, so unchanged records such as time_limit and
  // icrash_starting_weight are written with their default as the value.
  for (const Case& c : cases) EXPECT_EQ(written(*options.find_record(c.name), false, false), c.expected) << c.name;
  // Changed values are written with only_non_default as well.
  EXPECT_EQ(written(*options.find_record("remote_timeout"), true, false), cases[0].expected);
}

// The HTML form puts the name in bold tags, then the description, then the bracket contents
// without brackets. It has no value line, so changing presolve does not alter the expected text.
TEST(OptionDocumentation, HtmlForm) {
  VelquoraOptions options;
  options.presolve = "off";  // the HTML form shows no current value
  struct Case {
    const char* name;
    std::string expected;
  };
  const Case cases[] = {
      {"presolve", "<li><tt><font size=\"+2\"><strong>presolve</strong></font></tt><br>\n" + catalog(427) +
                       "<br>\ntype: string, advanced: false, default: \"on\"\n</li>\n"},
      {"glpsol_cost_row_location",
       "<li><tt><font size=\"+2\"><strong>glpsol_cost_row_location</strong></font></tt><br>\n"
       "Location of cost row for Glpsol file: -2 => Last; -1 => None; 0 => None if empty, "
       "otherwise data file location; 1 <= n <= num_row => Location n; n > num_row => Last<br>\n"
       "type: VelquoraInt, advanced: false, range: {-2, 2147483647}, default: 0\n</li>\n"},
      {"dual_steepest_edge_weight_error_tolerance",
       "<li><tt><font size=\"+2\"><strong>dual_steepest_edge_weight_error_tolerance</strong>"
       "</font></tt><br>\nTolerance on dual steepest edge weight errors<br>\n"
       "type: double, advanced: true, range: [0, inf], default: inf\n</li>\n"},
      {"mip_detect_symmetry",
       "<li><tt><font size=\"+2\"><strong>mip_detect_symmetry</strong></font></tt><br>\n"
       "Whether symmetry should be detected<br>\n"
       "type: bool, advanced: false, range: {false, true}, default: true\n</li>\n"},
  };
  for (const Case& c : cases) EXPECT_EQ(written(*options.find_record(c.name), false, true), c.expected) << c.name;
}

// NaN compares unequal to every default, so the record counts as changed and its value line
// appears even with only_non_default set.
TEST(OptionDocumentation, NanIsNeverTheDefault) {
  VelquoraOptions options;
  options.mip_rel_gap = std::nan("");
  EXPECT_NE(written(*options.find_record("mip_rel_gap"), true, false).find("mip_rel_gap = nan\n"), std::string::npos);
}

// The record is built pointing at the local string. The value is assigned afterwards because
// construction resets the field to the default. Writing nothing is checked with a non-empty value.
// The loop over a real table passes a null file and passes as long as nothing crashes.
TEST(OptionDocumentation, OptionsFileRecordAndNullFileWriteNothing) {
  std::string value;
  OptionRecordString options_file(0, "options_file", "Options file", &value, "", false);
  value = "settings.txt";
  EXPECT_EQ(written(options_file, false, false), "");
  EXPECT_EQ(written(options_file, false, true), "");

  VelquoraOptions options;
  for (const auto& record : options.records) record->write_option(nullptr, false, false);
}

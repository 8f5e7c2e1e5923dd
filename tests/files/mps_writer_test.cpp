/*
 * Checks the MPS writer by writing models to temporary files and comparing either the whole text
 * or one section cut out by section() with expected text. It also checks the renaming messages
 * left in the captured log. Further cases cover bound lines for each column type and bound pair,
 * integer marker runs, how quadratic terms are scaled in QMATRIX and QCMATRIX, names made one
 * line, failed writes, and files read back by read_mps_file. The last test checks row_form, which
 * picks a row's type, right-hand side and range from its bounds and constant.
 */
#include "files/mps/mps_writer.h"

#include <gtest/gtest.h>

#include "files/mps/mps_reader.h"
#include "files/mps/row_form.h"
#include "tests/files/writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using namespace writer_test;

// Writes through write_mps_file with the log's options, expects success, and returns the file
// text. The default name out.mps is the file RangedRowsKeepTheirBounds reads back.
std::string write_mps(const Model& model, CapturedLog& log, const std::string& file = "out.mps") {
  const std::string path = temp_path(file);
  EXPECT_TRUE(write_mps_file(model, path.c_str(), log.options));
  return read_text(path);
}

std::string write_mps(const Model& model) {
  CapturedLog log;
  return write_mps(model, log);
}

// The lines of `text` from the one after `header` up to the next section
// header (a line that starts with no blank).
std::string section(const std::string& text, const std::string& header) {
  // The header is only found as a whole line after a newline, so the text's first line can't be
  // matched. A missing header gives "<absent>".
  std::size_t at = text.find("\n" + header + "\n");
  if (at == std::string::npos) return "<absent>";
  // Skips the newline, the header and the newline after it: for ROWS, the start moves 6 past the
  // found newline.
  at += header.size() + 2;
  // Each following line that starts with a blank is taken whole, and the first line without one
  // ends the section. ROWS, then " N obj", then COLUMNS gives " N obj" with its newline; a header
  // with no lines under it gives an empty text.
  std::size_t end = at;
  while (end < text.size() && text[end] == ' ') end = text.find('\n', end) + 1;
  return text.substr(at, end - at);
}

TEST(MpsWriter, WritesEveryFeature) {
  CapturedLog log;
  const std::string text = write_mps(every_feature_model(), log);
  // Columns such as b and _ROWS appear with a 0 objective entry, so each of the twelve columns is
  // listed in COLUMNS. Marker names keep counting up across the whole section.
  EXPECT_EQ(text, R"(NAME        golden
OBJSENSE
  MAX
ROWS
 N  cost    
 G  c1      
 L  range   
 E  eq      
 L  ind     
 L  ind2    
 L  q       
 N  fr      
 L  C#7     
 G  cost#1  
COLUMNS
    x         cost      3
    x         c1        1
    x         range     1
    x         ind       1
    x         q         1
    y         cost      -1
    y         c1        1
    y         range     -1
    y         C#7       1
    MARK0000  'MARKER'                 'INTORG'
    b         cost      0
    n         cost      1
    n         eq        1
    m         eq        1
    MARK0001  'MARKER'                 'INTEND'
    s         ind       1
    t         ind2      1
    f         fr        1
    x_y       ind2      1
    MARK0002  'MARKER'                 'INTORG'
    _ROWS     cost      0
    MARK0003  'MARKER'                 'INTEND'
    X#10      cost      0
    MARK0004  'MARKER'                 'INTORG'
    k         cost#1    1
    MARK0005  'MARKER'                 'INTEND'
RHS
    RHS_V     cost      -5
    RHS_V     c1        1
    RHS_V     range     4
    RHS_V     eq        4
    RHS_V     ind       3
    RHS_V     ind2      6
    RHS_V     q         10
    RHS_V     C#7       7
RANGES
    RANGE     range     3
    RANGE     ind2      5
BOUNDS
 MI BOUND     y       
 UP BOUND     y         4
 BV BOUND     b       
 LI BOUND     n         2
 UI BOUND     n         9
 MI BOUND     m       
 UI BOUND     m         5
 SC BOUND     s         10
 LO BOUND     s         1
 SI BOUND     t         8
 LO BOUND     t         2
 FR BOUND     f       
 LO BOUND     x_y       -3
 LI BOUND     _ROWS     0
 BV BOUND     k       
INDICATORS
 IF ind       b         1
 IF ind2      b         0
QMATRIX
    x         y         3
    x         x         1
    y         x         3
QCMATRIX   q
    x         y         0.5
    x         x         1
    y         x         0.5
GENCONS
 NL g1
    y
    EXP -1 -1
    VARIABLE x 0
 NL GC#1
    f
    PLUS -1 -1
    VARIABLE x 0
    CONSTANT 3 0
ENDATA
)");
  // The log lists each renamed variable and constraint with its old and new name: the constraint
  // cost shares its name with the objective and becomes cost#1.
  EXPECT_EQ(log.all(),
            "При сохранении LP-файла переименованы переменные: [x y] в [x_y], [ROWS] в [_ROWS]\n"
            "При сохранении LP-файла переименованы ограничения: [cost] в [cost#1]\n");
}

TEST(MpsWriter, EmptyRecordWritesTheFixedSkeleton) {
  // An empty model still writes NAME, OBJSENSE MIN, an objective row named obj, and empty COLUMNS
  // and RHS sections.
  EXPECT_EQ(write_mps(Model()), "NAME        \nOBJSENSE\n  MIN\nROWS\n N  obj     \nCOLUMNS\nRHS\nENDATA\n");
}

TEST(MpsWriter, BoundLinesByKind) {
  struct Case {
    int type;
    double lower, upper;
    std::string lines;
  };
  // Default bounds [0, inf] on type 0 give no BOUNDS section, and values print with 17 significant
  // digits (0.1 as 0.10000000000000001). A lower bound above the upper is written as given. Types
  // 1 and 2 on [0, 1] both give BV, and type 4 with no upper bound writes inf.
  const Case cases[] = {
      {0, 0, kInf, "<absent>"},
      {0, -kInf, kInf, " FR BOUND     v       \n"},
      {0, -kInf, 4, " MI BOUND     v       \n UP BOUND     v         4\n"},
      {0, 0.1, 1e300, " LO BOUND     v         0.10000000000000001\n UP BOUND     v         1.0000000000000001e+300\n"},
      {0, 0, -5, " LO BOUND     v         0\n UP BOUND     v         -5\n"},
      {0, 3, 3, " FX BOUND     v         3\n"},
      {1, 0, 1, " BV BOUND     v       \n"},
      {2, 0, 1, " BV BOUND     v       \n"},
      {2, 0, kInf, " LI BOUND     v         0\n"},
      {2, 2, 9, " LI BOUND     v         2\n UI BOUND     v         9\n"},
      {2, 0, 7, " UI BOUND     v         7\n"},
      {2, -kInf, 5, " MI BOUND     v       \n UI BOUND     v         5\n"},
      {2, -kInf, -5, " MI BOUND     v       \n UI BOUND     v         -5\n"},
      {3, 1, 10, " SC BOUND     v         10\n LO BOUND     v         1\n"},
      {3, 4, 4, " SC BOUND     v         4\n LO BOUND     v         4\n"},
      {4, -kInf, kInf, " SI BOUND     v         inf\n LO BOUND     v         -inf\n"},
      {4, 0, kInf, " SI BOUND     v         inf\n LO BOUND     v         0\n"},
  };
  for (const Case& c : cases) {
    Model model;
    add_variable(model, "v", c.type, c.lower, c.upper);
    EXPECT_EQ(section(write_mps(model), "BOUNDS"), c.lines) << c.type << " " << c.lower << " " << c.upper;
  }
}

TEST(MpsWriter, IntegerMarkersEncloseRunsOfIntegerColumns) {
  Model model;
  add_variable(model, "i1", 2, 0, 5);
  add_variable(model, "i2", 2, 0, 5);
  add_variable(model, "c", 0);
  add_variable(model, "s", 3, 0, 5);
  add_variable(model, "b", 1, 0, 1);
  // Runs of type 2 and type 1 columns are enclosed in markers, while the type 0 column c and the
  // type 3 column s stay outside. The marker number keeps counting from one run to the next.
  EXPECT_EQ(section(write_mps(model), "COLUMNS"),
            "    MARK0000  'MARKER'                 'INTORG'\n"
            "    i1        obj       0\n"
            "    i2        obj       0\n"
            "    MARK0001  'MARKER'                 'INTEND'\n"
            "    c         obj       0\n"
            "    s         obj       0\n"
            "    MARK0002  'MARKER'                 'INTORG'\n"
            "    b         obj       0\n"
            "    MARK0003  'MARKER'                 'INTEND'\n");
}

TEST(MpsWriter, QuadraticSectionsHalveAndMirror) {
  Model model;
  const int x = add_variable(model, "x");
  const int y = add_variable(model, "y");
  // In the objective, the x·y terms 3 and 0 add to 3 and are written as both x y 3 and y x 3, and
  // x·x 3 doubles to 6. In row r, x·y 3 splits into 1.5 and 1.5, and x·x stays 3.
  model.objective.quadratic = {{y, x, 3}, {x, x, 3}, {x, y, 0}};
  add_row(model, "r", -kInf, 1, {{x, 1}}).expression.quadratic = {{x, y, 3}, {x, x, 3}};
  add_row(model, "zero", -kInf, 1).expression.quadratic = {{x, y, 0}};
  const std::string text = write_mps(model);
  EXPECT_EQ(section(text, "QMATRIX"),
            "    x         y         3\n    x         x         6\n    y         x         3\n");
  EXPECT_EQ(section(text, "QCMATRIX   r"),
            "    x         y         1.5\n    x         x         3\n    y         x         1.5\n");
  // A row whose only quadratic term is zero still gets its QCMATRIX header, with no lines under
  // it.
  EXPECT_EQ(section(text, "QCMATRIX   zero"), "");
}

TEST(MpsWriter, OneLineTextsAndWholeLongNames) {
  Model model;
  model.name = "two\nlines\r";
  const std::string long_name(5000, 'v');
  add_variable(model, long_name);
  GeneralConstraintItem item;
  item.name = "a\nb";
  item.variable = 0;
  item.nodes = {GenExprItem::make_constant(-1, 0.5)};
  model.general_constraints = {item};
  const std::string text = write_mps(model);
  // The 27 characters are NAME, eight blanks, the ten-character two_lines_ and a newline (23),
  // plus OBJS. The newline and carriage return became underscores, and OBJSENSE follows.
  EXPECT_EQ(text.substr(0, 27), "NAME        two_lines_\nOBJS");
  // The 5000-character name is written whole, followed by two blanks and the row name.
  EXPECT_TRUE(text.find("    " + long_name + "  obj       0\n") != std::string::npos);
  // The general constraint name a\nb becomes a_b, and make_constant(-1, 0.5) is written as
  // CONSTANT 0.5 -1.
  EXPECT_TRUE(text.find("GENCONS\n NL a_b\n    " + long_name + "\n    CONSTANT 0.5 -1\nENDATA\n") != std::string::npos);
}

TEST(MpsWriter, ReportsFilesItCannotProduce) {
  Model model;
  add_variable(model, "x");
  {
    // Each block uses a fresh log and expects exactly one message for its failure.
    CapturedLog log;
    EXPECT_FALSE(write_mps_file(model, "/nonexistent-dir/out.mps", log.options));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_EQ(log.messages[0].first, LogMessageType::error);
    EXPECT_NE(log.messages[0].second.find("Невозможно открыть файл /nonexistent-dir/out.mps\n"), std::string::npos);
  }
  {
    CapturedLog log;
    EXPECT_FALSE(write_mps_file(model, nullptr, log.options));
    EXPECT_EQ(log.messages.size(), 1u);
  }
  {
    // A full disk: the data does not reach the file, so the write fails.
    CapturedLog log;
    // /dev/full opens without error, so this failure can only come from the write itself.
    EXPECT_FALSE(write_mps_file(model, "/dev/full", log.options));
    ASSERT_EQ(log.messages.size(), 1u);
    EXPECT_NE(log.messages[0].second.find("Невозможно записать файл [/dev/full]"), std::string::npos);
  }
  {
    CapturedLog log;
    // The objective now names column 4 while the model has the single column x, so the write
    // fails. Only this last block sees that entry.
    model.objective.linear = {{4, 1.0}};
    EXPECT_FALSE(write_mps_file(model, temp_path("bad.mps").c_str(), log.options));
    EXPECT_EQ(log.messages.size(), 1u);
  }
}

TEST(MpsWriter, ReadsBackIntoTheSameModel) {
  CapturedLog log;
  const std::string first = write_mps(every_feature_model(), log, "round1.mps");
  const auto read = read_mps_file(temp_path("round1.mps").c_str(), log.options);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->sense, 1);
  // The golden text's RHS_V entry of -5 on the objective row reads back as a constant of 5, and
  // its two IF lines give two indicators.
  EXPECT_EQ(read->objective.constant, 5);
  EXPECT_EQ(read->indicator_count, 2);
  // Twelve columns come back: index 4 is m (MI, then UI 5), 5 is s (SC) and 6 is t (SI).
  ASSERT_EQ(read->variables.size(), 12u);
  EXPECT_EQ(read->variables[4].lower, -kInf);  // integer with -inf lower bound
  EXPECT_EQ(read->variables[5].type, 3);
  EXPECT_EQ(read->variables[6].type, 4);
  // Everything the first file says comes back: writing again gives the same text.
  read->name = "golden";
  // The name was set to golden just above, so the NAME line matches. The second file goes to
  // round2.mps, leaving round1.mps as it was.
  EXPECT_EQ(write_mps(*read, log, "round2.mps"), first);
}

// The side a reader computes from the range may round: each row is written
// in the form that brings both bounds back, or the nearer one.
TEST(MpsWriter, RangedRowsKeepTheirBounds) {
  struct Case {
    double lower, upper;
    double read_lower, read_upper;
  };
  const Case cases[] = {
      {1, 1e16, 1, 1e16},  // an L row would read back as [0, 1e16]
      {-5, 1e20, -5, 1e20},
      {0.001, 1e17, 0.001, 1e17},
      {1, 5, 1, 5},
      // Neither form is exact: the nearer one.
      {-46.73, 18.2, -46.73, 18.199999999999996},
      {-43.1681, 69.2395, -43.168099999999995, 69.2395},
  };
  // Every row is named r, and rows are checked by position, one row over x per case.
  Model model;
  const int x = add_variable(model, "x");
  for (const Case& c : cases) add_row(model, "r", c.lower, c.upper, {{x, 1}});
  // With the constant moved over, the same holds for the bounds less it.
  add_row(model, "shifted", 1.5, 1e16, {{x, 1}}).expression.constant = 0.5;
  CapturedLog log;
  write_mps(model, log);
  // Reads out.mps, the default file name of write_mps.
  const auto read = read_mps_file(temp_path("out.mps").c_str(), log.options);
  ASSERT_TRUE(read);
  for (std::size_t r = 0; r < std::size(cases); ++r) {
    SCOPED_TRACE(r);
    EXPECT_EQ(read->constraints[r].lower, cases[r].read_lower);
    EXPECT_EQ(read->constraints[r].upper, cases[r].read_upper);
  }
  EXPECT_EQ(read->constraints.back().lower, 1.0);
  EXPECT_EQ(read->constraints.back().upper, 1e16);
}

TEST(RowForm, FollowsBoundsAndConstant) {
  struct Case {
    double lower, upper, constant;
    char type;
    double rhs, range;
  };
  // {3, inf, 1} is a G row with rhs 3 - 1 = 2, and {1, 5} is an L row with rhs 5 and range 4. A
  // lower bound of +inf still gives L with rhs 5. {-46.73, 18.2} is a G row with rhs -46.73 and
  // range 18.2 + 46.73.
  const Case cases[] = {
      {-kInf, kInf, 0, 'N', -kInf, 0},
      {3, kInf, 1, 'G', 2, 0},
      {1, 5, 0, 'L', 5, 4},
      {kInf, 5, 0, 'L', 5, 0},
      {-kInf, 7, 2, 'L', 5, 0},
      {4, 4, 1, 'E', 3, 0},
      {1, 1e16, 0, 'G', 1, 1e16},
      {-46.73, 18.2, 0, 'G', -46.73, 18.2 + 46.73},
  };
  for (const Case& c : cases) {
    Model model;
    add_row(model, "r", c.lower, c.upper).expression.constant = c.constant;
    const RowForm row = row_form(model.constraints[0]);
    EXPECT_EQ(row.type, c.type) << c.lower << " " << c.upper;
    EXPECT_EQ(row.rhs, c.rhs) << c.lower << " " << c.upper;
    EXPECT_EQ(row.range, c.range) << c.lower << " " << c.upper;
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

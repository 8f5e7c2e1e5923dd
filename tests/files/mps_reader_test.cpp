/*
 * Tests the MPS reader by feeding it small texts or temp files through read_text and read_path,
 * and checking the record::Model it builds: objective, sense, row and column bounds, variable
 * types, quadratic terms, indicators and general constraints. Bad inputs must give no model plus a
 * logged message of the expected type and text, or no message at all. The helpers name_of, column,
 * row and terms map name ids and term indices back to names so that expectations can be written as
 * strings. Later tests read the shared netlib and MIPLIB 3 files against their published counts,
 * and write each readable model with the MPS writer and read it back. The last tests measure peak
 * memory in a child process and check which names stay in the process-wide names holder after a
 * failed read.
 */
#include "files/mps/mps_reader.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "files/mps/mps_writer.h"
#include "tests/files/mps_read_capture.h"
#include "tests/support/child_process.h"
#include "tests/support/shared_data.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

using namespace mps_test;

// Expected bound for an unbounded side. EXPECT_EQ compares doubles exactly, so the reader must
// produce exactly +infinity or -infinity, not a large finite value.
constexpr double kInf = std::numeric_limits<double>::infinity();

std::string name_of(int id) {
  const char* name = get_names_holder()->get_name(id);
  return name == nullptr ? std::string("<none>") : std::string(name);
}

// Linear search by name that returns the first match. It throws when nothing matches, and gtest
// reports the exception as a failure of the running test.
const record::Variable& column(const record::Model& model, const std::string& name) {
  for (const record::Variable& variable : model.variables)
    if (name_of(variable.name_id) == name) return variable;
  throw std::runtime_error("no column " + name);
}

// Searches only the constraints, so asking for the objective row's name throws just like asking
// for an unknown row.
const record::Constraint& row(const record::Model& model, const std::string& name) {
  for (const record::Constraint& constraint : model.constraints)
    if (name_of(constraint.expression.name_id) == name) return constraint;
  throw std::runtime_error("no row " + name);
}

// Terms as "name:coefficient" in stored order.
std::string terms(const std::vector<record::LinearTerm>& linear, const record::Model& model) {
  // Each term's index selects a column in model.variables. Default stream formatting prints 1.0 as
  // "1" and -1.0 as "-1", and every term is followed by a space, so expected strings end in a
  // blank. An empty list gives "".
  std::ostringstream out;
  for (const record::LinearTerm& term : linear)
    out << name_of(model.variables[term.index].name_id) << ':' << term.coefficient << ' ';
  return out.str();
}

// Rows r1 (L), r2 (G), r3 (E), free (N, not the objective); columns x, y and
// the marker integer z.
const std::string kHead =
    "NAME          test\n"
    "ROWS\n"
    " N  obj\n"
    " L  r1\n"
    " G  r2\n"
    " E  r3\n"
    " N  free\n"
    "COLUMNS\n"
    "    x         obj       1   r1        1\n"
    "    x         r2        2\n"
    "    y         r1        3   r3        4\n"
    "    M         'MARKER'  'INTORG'\n"
    "    z         r2        1\n"
    "    M         'MARKER'  'INTEND'\n";

// kHead ends inside COLUMNS, so a body that starts with column lines continues that section, while
// a body that starts with a keyword opens a new one.
std::string with_head(const std::string& body) { return kHead + body + "ENDATA\n"; }

// Covers a comment line, OBJSENSE on its own line, integer markers, RHS on the objective, RANGES
// on an L row and an E row, and UP and MI bounds, all in one file.
TEST(MpsReader, ReadsEverySectionOfASmallModel) {
  const std::string path = write_temp(
      "* a comment\n"
      "NAME          OTHER\n"
      "OBJSENSE\n"
      "    MAX\n"
      "ROWS\n"
      " N  cost\n"
      " L  lim1\n"
      " G  lim2\n"
      " E  eq\n"
      "COLUMNS\n"
      "    x1        cost      1.0   lim1      1.0\n"
      "    x1        lim2      1.0\n"
      "    MARKER    'MARKER'  'INTORG'\n"
      "    x2        cost      2.0   lim1      1.0\n"
      "    x2        eq        -1.0\n"
      "    MARKER    'MARKER'  'INTEND'\n"
      "    x3        cost      -1    eq        1e0\n"
      "RHS\n"
      "    RHS       cost      -5.0\n"
      "    RHS       lim1      4.0   lim2      1.0\n"
      "    RHS       eq        7\n"
      "RANGES\n"
      "    RNG       lim1      2.5   eq        -3\n"
      "BOUNDS\n"
      " UP BND       x1        4.0\n"
      " MI BND       x3\n"
      "ENDATA\n",
      "small.mps");
  const ReadResult result = read_path(path);
  ASSERT_TRUE(result.model);
  EXPECT_TRUE(result.messages.empty());
  const record::Model& model = *result.model;
  // The model is named after the file ("small.mps"), not after the NAME card ("OTHER").
  EXPECT_EQ(model.name, "small.mps");
  EXPECT_EQ(model.source_path, path);
  // MAX on the line after OBJSENSE gives sense 1. With no OBJSENSE the sense is 0, as the next
  // test shows.
  EXPECT_EQ(model.sense, 1);
  EXPECT_EQ(name_of(model.objective.name_id), "cost");
  EXPECT_EQ(terms(model.objective.linear, model), "x1:1 x2:2 x3:-1 ");
  // The RHS of -5 on the objective row becomes a constant of +5, so the objective's right-hand
  // side is stored negated.
  EXPECT_EQ(model.objective.constant, 5.0);

  // Only the three non-objective rows become constraints. The N row "cost" is the objective.
  ASSERT_EQ(model.constraints.size(), 3u);
  struct RowCase {
    const char* name;
    double lower, upper;
    const char* terms;
  };
  // Worked bounds: lim1 is an L row with RHS 4 and range 2.5, giving [4 - 2.5, 4] = [1.5, 4]. lim2
  // is a G row with RHS 1, giving [1, inf). eq is an E row with RHS 7 and a negative range of -3,
  // giving [7 - 3, 7] = [4, 7].
  const RowCase rows[] = {
      {"lim1", 1.5, 4.0, "x1:1 x2:1 "},
      {"lim2", 1.0, kInf, "x1:1 "},
      {"eq", 4.0, 7.0, "x2:-1 x3:1 "},
  };
  for (const RowCase& expected : rows) {
    const record::Constraint& constraint = row(model, expected.name);
    EXPECT_EQ(constraint.lower, expected.lower) << expected.name;
    EXPECT_EQ(constraint.upper, expected.upper) << expected.name;
    EXPECT_EQ(terms(constraint.expression.linear, model), expected.terms) << expected.name;
    // -1 means the row has no indicator variable.
    EXPECT_EQ(constraint.indicator_variable, -1);
  }
  ASSERT_EQ(model.variables.size(), 3u);
  // x1 lies outside the markers and keeps type 0. Its UP 4 sets only the upper bound.
  EXPECT_EQ(column(model, "x1").type, 0);
  EXPECT_EQ(column(model, "x1").upper, 4.0);
  // x2 lies between INTORG and INTEND, so it becomes type 2 with default bounds [0, 1] because no
  // BOUNDS line touches it.
  EXPECT_EQ(column(model, "x2").type, 2);
  EXPECT_EQ(column(model, "x2").lower, 0.0);
  EXPECT_EQ(column(model, "x2").upper, 1.0);
  // MI frees only the lower side; x3's upper bound stays +infinity.
  EXPECT_EQ(column(model, "x3").lower, -kInf);
  EXPECT_EQ(column(model, "x3").upper, kInf);
}

// The sense word may sit on the OBJSENSE line or on the next line, and its case is ignored. Only
// the spellings listed here are accepted. When a second word appears on a later line ("MAX" then
// "MIN"), that later word wins. A second word on the same line refuses the file.
TEST(MpsReader, ObjectiveSenseWords) {
  struct Case {
    const char* section;
    int sense;  // -1: refused
  };
  const Case cases[] = {
      {"", 0},
      {"OBJSENSE MAX\n", 1},
      {"OBJSENSE\n    MAX\n", 1},
      {"OBJSENSE\n    MAXIMIZE\n", 1},
      {"OBJSENSE    maximum\n", 1},
      {"OBJSENSE\n    Max\n", 1},
      {"OBJSENSE MAX\n    MIN\n", 0},
      {"OBJSENSE\n    MINIMIZE\n", 0},
      {"OBJSENSE\n    minimum\n", 0},
      {"OBJSENSE\n    UP\n", -1},
      {"OBJSENSE MAXIMISE\n", -1},
      {"OBJSENSE\n    MAX MIN\n", -1},
  };
  for (const Case& c : cases) {
    // The OBJSENSE text is placed before kHead, so it comes ahead of the NAME card.
    const ReadResult result = read_text(std::string(c.section) + kHead + "ENDATA\n");
    if (c.sense < 0) {
      EXPECT_FALSE(result.model) << c.section;
      // Refusals log type 5. Only the fragment that names the OBJSENSE section is matched, not the
      // whole text.
      EXPECT_TRUE(result.has_message(5, "в разделе OBJSENSE MPS файла")) << c.section;
    } else {
      ASSERT_TRUE(result.model) << c.section;
      EXPECT_EQ(result.model->sense, c.sense) << c.section;
    }
  }
}

// Without RHS the bounds are: L gives (-inf, 0], G gives [0, inf), E gives [0, 0], and a free N
// row is unbounded. A range R on an E row gives [rhs + R, rhs] when R is negative, e.g. 4 and -3
// give [1, 4], and [rhs, rhs + R] when R is positive. On G and L rows the magnitude of R is used:
// G gives [2, 5] and L gives [-1, 2]. RANGES before RHS gives the same result. A repeated RHS for
// a row replaces the earlier one, so 1 then 6 ends at 6.
TEST(MpsReader, RowBoundsFromRhsAndRangesInEitherOrder) {
  struct Case {
    const char* body;
    const char* row;
    double lower, upper;
  };
  const Case cases[] = {
      {"", "r1", -kInf, 0.0},
      {"", "r2", 0.0, kInf},
      {"", "r3", 0.0, 0.0},
      {"", "free", -kInf, kInf},
      {"RHS\n RHS r1 5 r2 -2\n", "r1", -kInf, 5.0},
      {"RHS\n RHS r1 5 r2 -2\n", "r2", -2.0, kInf},
      {"RHS\n RHS r3 4\nRANGES\n RNG r3 -3\n", "r3", 1.0, 4.0},
      {"RHS\n RHS r3 4\nRANGES\n RNG r3 3\n", "r3", 4.0, 7.0},
      {"RHS\n RHS r2 2\nRANGES\n RNG r2 -3\n", "r2", 2.0, 5.0},
      {"RHS\n RHS r1 2\nRANGES\n RNG r1 -3\n", "r1", -1.0, 2.0},
      {"RANGES\n RNG r2 3\nRHS\n RHS r2 2\n", "r2", 2.0, 5.0},
      {"RANGES\n RNG r3 -3\nRHS\n RHS r3 4\n", "r3", 1.0, 4.0},
      {"RHS\n RHS r1 1\n RHS r1 6\n", "r1", -kInf, 6.0},
      // Fixed-format files leave the vector name blank.
      {"RHS\n r1 5 r2 -2\n", "r2", -2.0, kInf},
      {"RHS\n r3 4\nRANGES\n r3 -3\n", "r3", 1.0, 4.0},
      // A free row keeps its bounds whatever RHS says.
      {"RHS\n RHS free 9\n", "free", -kInf, kInf},
  };
  for (const Case& c : cases) {
    // Every body is read after kHead's columns and before ENDATA, so rows r1 to r3 and "free"
    // exist in each case.
    const ReadResult result = read_text(with_head(c.body));
    ASSERT_TRUE(result.model) << c.body;
    EXPECT_EQ(row(*result.model, c.row).lower, c.lower) << c.body;
    EXPECT_EQ(row(*result.model, c.row).upper, c.upper) << c.body;
  }
}

// A range on a free row is skipped with a type-4 warning that quotes the row name, and the rest of
// the line is still applied. r2 is a G row with RHS 0, so range 1 gives [0, 1].
TEST(MpsReader, RangeOnFreeRowIsIgnoredWithWarning) {
  const ReadResult result = read_text(with_head("RANGES\n RNG free 3 r2 1\n"));
  ASSERT_TRUE(result.model);
  EXPECT_EQ(row(*result.model, "free").lower, -kInf);
  EXPECT_EQ(row(*result.model, "free").upper, kInf);
  EXPECT_EQ(row(*result.model, "r2").upper, 1.0);
  EXPECT_TRUE(result.has_message(4, "\"free\""));
}

// Two objective RHS entries of 5 each give -10: on the objective, RHS values are negated and
// summed. On constraints, a later RHS replaces the earlier one.
TEST(MpsReader, ObjectiveRightHandSideIsNegatedConstant) {
  const ReadResult result = read_text(with_head("RHS\n RHS obj 5\n RHS obj 5 r1 1\n"));
  ASSERT_TRUE(result.model);
  EXPECT_EQ(result.model->objective.constant, -10.0);
}

// Cases include the following. UP with a negative value on a column whose lower bound is 0 moves
// the lower bound to -inf. UP 0 keeps [0, 0]. A later LO replaces an earlier one. FX fixes both
// sides. FR after UP clears both sides. PL frees only the upper side. BV gives type 1 on [0, 1].
// UI or LI gives type 2. SC gives type 3 and SI gives type 4, with the value as the upper bound.
// On the marker integer z, UP 7 replaces the default upper bound of 1, and LO 2 leaves the upper
// bound at inf.
TEST(MpsReader, ColumnBounds) {
  struct Case {
    const char* lines;
    const char* column;
    double lower, upper;
    int type;
  };
  const Case cases[] = {
      {"", "x", 0.0, kInf, 0},
      {"", "z", 0.0, 1.0, 2},
      {" UP BND z 7\n", "z", 0.0, 7.0, 2},
      {" LO BND z 2\n", "z", 2.0, kInf, 2},
      {" UP BND x -5\n", "x", -kInf, -5.0, 0},
      {" UP BND x 0\n", "x", 0.0, 0.0, 0},
      {" LO BND x 1\n UP BND x 5\n LO BND x 2\n", "x", 2.0, 5.0, 0},
      {" LO BND x 2\n FX BND x 3\n", "x", 3.0, 3.0, 0},
      {" UP BND x -5\n FR BND x\n", "x", -kInf, kInf, 0},
      {" FX BND x 3\n", "x", 3.0, 3.0, 0},
      {" MI BND x\n", "x", -kInf, kInf, 0},
      {" MI BND x\n UP BND x 4\n", "x", -kInf, 4.0, 0},
      {" LO BND x 1\n PL BND x\n", "x", 1.0, kInf, 0},
      {" FR BND x\n", "x", -kInf, kInf, 0},
      {" BV BND x\n", "x", 0.0, 1.0, 1},
      {" LI BND x 2\n UI BND x 9\n", "x", 2.0, 9.0, 2},
      {" UI BND x 9\n", "x", 0.0, 9.0, 2},
      {" SC BND x 10\n LO BND x 1\n", "x", 1.0, 10.0, 3},
      {" SI BND x 10\n", "x", 0.0, 10.0, 4},
      // Fixed-format files leave the bound vector's name blank.
      {" UP x 7\n MI x\n", "x", -kInf, 7.0, 0},
      {" FR y\n", "y", -kInf, kInf, 0},
  };
  for (const Case& c : cases) {
    // Each case opens BOUNDS after kHead's COLUMNS. The last two cases use three fields with no
    // bound vector name.
    const ReadResult result = read_text(with_head(std::string("BOUNDS\n") + c.lines));
    ASSERT_TRUE(result.model) << c.lines;
    const record::Variable& variable = column(*result.model, c.column);
    EXPECT_EQ(variable.lower, c.lower) << c.lines;
    EXPECT_EQ(variable.upper, c.upper) << c.lines;
    EXPECT_EQ(variable.type, c.type) << c.lines;
  }
}

// The entry on "nosuch" carries a 0 and yields no message. Only the non-zero entry on "gone" is
// reported, so there is exactly one type-4 warning. The read still succeeds, and r1 keeps only x's
// coefficient.
TEST(MpsReader, EntriesForMissingRowsAreDropped) {
  const ReadResult result = read_text("ROWS\n N obj\n L r1\nCOLUMNS\n x nosuch 0 r1 1\n x gone 2\nENDATA\n");
  ASSERT_TRUE(result.model);
  EXPECT_EQ(terms(result.model->constraints[0].expression.linear, *result.model), "x:1 ");
  ASSERT_EQ(result.messages.size(), 1u);
  EXPECT_EQ(result.messages[0].type, 4);
  EXPECT_NE(result.messages[0].text.find(
                "Столбец \"x\" ссылается на несуществующую строку \"gone\" в секции COLUMNS MPS файла\n"),
            std::string::npos);
}

// Only the first N row becomes the objective. A later N or NX row becomes a constraint with both
// bounds infinite, and its entries (x:2 on "other") are kept.
TEST(MpsReader, LaterFreeRowsAreConstraints) {
  const ReadResult result =
      read_text("ROWS\n N obj\n N other\n NX third\nCOLUMNS\n x obj 1 other 2\n x third 3\nENDATA\n");
  ASSERT_TRUE(result.model);
  const record::Model& model = *result.model;
  EXPECT_EQ(name_of(model.objective.name_id), "obj");
  ASSERT_EQ(model.constraints.size(), 2u);
  EXPECT_EQ(row(model, "other").lower, -kInf);
  EXPECT_EQ(row(model, "third").upper, kInf);
  EXPECT_EQ(terms(row(model, "other").expression.linear, model), "x:2 ");
}

// QMATRIX and QUADOBJ yield the same objective terms even though QMATRIX lists both x y and y x
// while QUADOBJ lists one triangle: x*y gets 3 and x*x gets 4 / 2 = 2. QCMATRIX on a row sums the
// pair to 6 and keeps x*x at 4. QSECTION lists one triangle and doubles off-diagonal entries to 6,
// whether it targets a row or, when named after the objective row, the objective.
TEST(MpsReader, QuadraticSections) {
  struct Case {
    const char* section;
    const char* target;  // row name, or "" for the objective
    double xy, xx;       // coefficients of the x*y and x*x terms
  };
  const Case cases[] = {
      {"QMATRIX\n    x y 3\n    y x 3\n    x x 4\n", "", 3.0, 2.0},
      {"QUADOBJ\n    x y 3\n    x x 4\n", "", 3.0, 2.0},
      {"QCMATRIX r1\n    x y 3\n    y x 3\n    x x 4\n", "r1", 6.0, 4.0},
      {"QSECTION r1\n    x y 3\n    x x 4\n", "r1", 6.0, 4.0},
      {"QSECTION obj\n    x y 3\n    x x 4\n", "", 6.0, 4.0},
  };
  for (const Case& c : cases) {
    const ReadResult result = read_text(with_head(c.section));
    ASSERT_TRUE(result.model) << c.section;
    const record::Model& model = *result.model;
    // The objective and a constraint's expression share the LinearTerms type, so one reference
    // covers both targets.
    const record::LinearTerms& target = *c.target == '\0' ? model.objective : row(model, c.target).expression;
    // Stored order follows first appearance: the x*y term, then the x*x term.
    ASSERT_EQ(target.quadratic.size(), 2u) << c.section;
    EXPECT_EQ(name_of(model.variables[target.quadratic[0].index1].name_id), "x");
    EXPECT_EQ(name_of(model.variables[target.quadratic[0].index2].name_id), "y");
    EXPECT_EQ(target.quadratic[0].coefficient, c.xy) << c.section;
    EXPECT_EQ(target.quadratic[1].index1, target.quadratic[1].index2);
    EXPECT_EQ(target.quadratic[1].coefficient, c.xx) << c.section;
  }
}

// Columns are x = 0, y = 1 and z = 2. r2 gets two IF lines, and the later one (x, 1) replaces the
// earlier (z, 0). indicator_count is 2, the number of rows with an indicator, not the three lines.
// r3 has none and stays at -1.
TEST(MpsReader, Indicators) {
  const ReadResult result = read_text(with_head("INDICATORS\n IF r1 z 1\n IF r2 z 0\n IF r2 x 1\n"));
  ASSERT_TRUE(result.model);
  const record::Model& model = *result.model;
  EXPECT_EQ(row(model, "r1").indicator_variable, 2);
  EXPECT_EQ(row(model, "r1").indicator_value, 1);
  EXPECT_EQ(row(model, "r2").indicator_variable, 0);
  EXPECT_EQ(row(model, "r2").indicator_value, 1);
  EXPECT_EQ(row(model, "r3").indicator_variable, -1);
  EXPECT_EQ(model.indicator_count, 2);
}

// Each NL line names a constraint. The next line gives its result variable (y, index 1), and then
// each node line gives a keyword, a value and a parent node index, with -1 marking the root. The
// '*' line is skipped as a comment. "empty" has a result variable but no nodes and is dropped, so
// g2 becomes the second item.
TEST(MpsReader, GeneralConstraints) {
  const ReadResult result =
      read_text(with_head("GENCONS\n"
                          " NL g1\n"
                          "    y\n"
                          "    PLUS -1 -1\n"
                          "    VARIABLE x 0\n"
                          "* five words are passed over\n"
                          "    CONSTANT 2.5 0\n"
                          " NL empty\n"
                          "    x\n"
                          " NL g2\n"
                          "    z\n"
                          "    EXP -1 -1\n"
                          "    VARIABLE x 0\n"));
  ASSERT_TRUE(result.model);
  const record::Model& model = *result.model;
  ASSERT_EQ(model.general_constraints.size(), 2u);  // one without nodes is dropped
  const record::GeneralConstraintItem& g1 = model.general_constraints[0];
  EXPECT_EQ(g1.name, "g1");
  EXPECT_EQ(g1.variable, 1);
  ASSERT_EQ(g1.nodes.size(), 3u);
  // PLUS is stored as node type 3 and is the root. VARIABLE is type 1 and stores the column index.
  // CONSTANT is type 0 and stores the number. All children point to node 0.
  EXPECT_EQ(g1.nodes[0].type, 3);
  EXPECT_EQ(g1.nodes[0].parent, -1);
  EXPECT_EQ(g1.nodes[1].type, 1);
  EXPECT_EQ(g1.nodes[1].value.variable, 0);
  EXPECT_EQ(g1.nodes[2].type, 0);
  EXPECT_EQ(g1.nodes[2].parent, 0);
  EXPECT_EQ(g1.nodes[2].value.constant, 2.5);
  EXPECT_EQ(model.general_constraints[1].name, "g2");
  // EXP is stored as node type 9.
  EXPECT_EQ(model.general_constraints[1].nodes[0].type, 9);
}

// Every refused file: the message it gives (type 4 or 5), or none.
TEST(MpsReader, RefusesBadFilesWithTheirMessages) {
  struct Case {
    std::string text;
    // Type 0 means the file must be refused with nothing logged at all.
    int type;             // 0: no message
    const char* message;  // expected text (the prefix aside)
  };
  // Silent refusals include a missing ENDATA, a row without a name, a second RANGES entry for one
  // row, QCMATRIX with no row name, QSECTION on an unknown row, and an extra field in QMATRIX. A
  // duplicate row name, including one that repeats the objective's name, refuses the file although
  // its message is type 4. Keyword checks are exact: "up" is refused where "UP" is accepted.
  // Numbers must parse whole, so a D exponent, a trailing letter, a comma, hex or a float where
  // GENCONS wants an integer index are refused. The last case splits its literal so that '5' does
  // not join the \0 escape, and passes a length so that the NUL byte stays inside the number.
  const Case cases[] = {
      {kHead, 0, ""},  // no ENDATA
      {"ROWS\n N obj\n", 0, ""},
      {"ROWS\n N\nENDATA\n", 0, ""},
      {"ROWS\n N obj\n L a\n G a\nENDATA\n", 4, "Линейные ограничения имеют одинаковые имена \"a\"\n"},
      {"ROWS\n N obj\n L obj\nENDATA\n", 4, "Линейные ограничения имеют одинаковые имена \"obj\"\n"},
      {"ROWS\n N obj\n X a\nENDATA\n", 5, "В разделе ROWS MPS файла найдена сущность типа \"X\"\n"},
      {with_head(" w r1 1 r2\n"), 5, "Ошибка в секции COLUMNS MPS файла\n"},
      {with_head(" w r1\n"), 5, "Ошибка в секции COLUMNS MPS файла\n"},
      {with_head(" M 'MARKER' 'INTEND'\n"), 5, "Ошибка интегрального маркера в секции COLUMNS MPS файла\n"},
      {with_head(" M 'MARKER' 'INTORG'\n M 'MARKER' 'INTORG'\n"), 5,
       "Ошибка интегрального маркера в секции COLUMNS MPS файла\n"},
      {with_head(" x r3 1\n"), 5, "Повторение описания переменной [x]\n"},
      {with_head(" w r1 1 r1 2\n"), 5, "Столбец \"w\" уже присутствует в строке \"r1\" в секции COLUMNS MPS файла\n"},
      {with_head(" w obj 1\n w obj 2\n"), 5,
       "Столбец \"w\" уже присутствует в строке \"obj\" в секции COLUMNS MPS файла\n"},
      {with_head("RHS\n r1\n"), 5, "Неверный формат строки в разделе RHS\n"},
      {with_head("RHS\n RHS r1 1 r2 1 r3\n"), 5, "Неверный формат строки в разделе RHS\n"},
      {with_head("RHS\n RHS nosuch 1\n"), 5, "Ссылка на несуществующее ограничение \"nosuch\" в разделе RHS\n"},
      {with_head("RANGES\n r1\n"), 5, "Неверный формат строки в разделе RANGES\n"},
      {with_head("RANGES\n RNG obj 1\n"), 5, "Ссылка на несуществующее ограничение \"obj\" в разделе RANGES\n"},
      {with_head("RANGES\n RNG nosuch 1\n"), 5, "Ссылка на несуществующее ограничение \"nosuch\" в разделе RANGES\n"},
      {with_head("RANGES\n RNG r1 1\n RNG r1 2\n"), 0, ""},
      {with_head("BOUNDS\n UP x\n"), 5, "Записи в секции BOUNDS MPS файла имеют недостаточное количество столбцов\n"},
      {with_head("BOUNDS\n UP BND nosuch 1\n"), 5,
       "Записи в секции BOUNDS MPS ссылаются на несуществующую переменную nosuch\n"},
      {with_head("BOUNDS\n UP BND x\n"), 5, "Для записи UP не указана граница в разделе BOUNDS\n"},
      {with_head("BOUNDS\n XX BND x 1\n"), 5, "Записи в секции BOUNDS MPS файла имеет тип \"XX\"\n"},
      {with_head("BOUNDS\n up BND x 1\n"), 5, "Записи в секции BOUNDS MPS файла имеет тип \"up\"\n"},
      {with_head("QMATRIX\n x x 0\n"), 5, "Нулевой коеффициент в разделе QMATRIX\n"},
      {with_head("QCMATRIX r1\n x w 1\n"), 5, "Ссылка на несуществующую переменную w в разделе QCMATRIX\n"},
      {with_head("QCMATRIX\n x x 1\n"), 0, ""},
      {with_head("QSECTION nosuch\n x x 1\n"), 0, ""},
      {with_head("QMATRIX\n x x 1 1\n"), 0, ""},
      {with_head("INDICATORS\n IF r1 z\n"), 5, "Ошибка в секции INDICATORS MPS файла\n"},
      {with_head("INDICATORS\n ON r1 z 1\n"), 5, "Ошибка в секции INDICATORS MPS файла\n"},
      {with_head("INDICATORS\n IF obj z 1\n"), 5,
       "Ссылка не несуществующее ограничение obj в секции INDICATORS MPS файла\n"},
      {with_head("INDICATORS\n IF r1 w 1\n"), 5,
       "Ссылка не несуществующую переменную w в секции INDICATORS MPS файла\n"},
      {with_head("GENCONS\n* comment\n"), 5, "Неверный формат строки в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    w\n"), 5, "Неизвестная переменная 'w' в разделе GENCONS\n"},
      {with_head("GENCONS\n    x\n"), 5, "Неожиданная строка 'x' в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    EXP -1 -1\n"), 5, "Неожиданная строка '    EXP -1 -1' в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    y\n    exp -1 -1\n"), 5, "Неожиданная строка 'exp' в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    y\n    EXP -1 0\n"), 5, "Неожиданный parent index 0 в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    y\n    EXP -1 -1\n    VARIABLE x 1\n"), 5,
       "Неожиданный parent index 1 в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    y\n    EXP -1 -1\n    VARIABLE x -1\n"), 5,
       "Неожиданный parent index -1 в разделе GENCONS\n"},
      {with_head("GENCONS\n NL g\n    y\n    VARIABLE w -1\n"), 5, "Неизвестная переменная 'w' в разделе GENCONS\n"},
      {with_head("SOS\n"), 5, "SOS не поддерживаются VelQuora\n"},
      {with_head("SETS\n"), 5, "SOS не поддерживаются VelQuora\n"},
      {with_head("CSECTION\n"), 5, "Конусы (Cones) не поддерживаются VelQuora\n"},
      {with_head("DELAYEDROWS\n"), 5, "MPS парсер не может прочитать секцию DELAYEDROWS\n"},
      {with_head("MODELCUTS\n"), 5, "MPS парсер не может прочитать секцию MODELCUTS\n"},
      {with_head("PWLOBJ\n"), 5, "MPS парсер не может прочитать секцию PWLOBJ\n"},
      {with_head("PWLNAM\n"), 5, "MPS парсер не может прочитать секцию PWLNAM\n"},
      {with_head("PWLCON\n"), 5, "MPS парсер не может прочитать секцию PWLCON\n"},
      // Numbers are read whole, never as a prefix or as 0.
      {with_head(" w r1 1.5D+02\n"), 5, "Неверное число \"1.5D+02\" в разделе COLUMNS MPS файла\n"},
      {with_head("RHS\n RHS r1 12x\n"), 5, "Неверное число \"12x\" в разделе RHS MPS файла\n"},
      {with_head("RANGES\n RNG r1 .\n"), 5, "Неверное число \".\" в разделе RANGES MPS файла\n"},
      {with_head("BOUNDS\n UP BND x 1,5\n"), 5, "Неверное число \"1,5\" в разделе BOUNDS MPS файла\n"},
      {with_head("QMATRIX\n x x 0x10\n"), 5, "Неверное число \"0x10\" в разделе QMATRIX MPS файла\n"},
      {with_head("INDICATORS\n IF r1 z yes\n"), 5, "Неверное число \"yes\" в разделе INDICATORS MPS файла\n"},
      {with_head("GENCONS\n NL g\n    y\n    CONSTANT 2a -1\n"), 5,
       "Неверное число \"2a\" в разделе GENCONS MPS файла\n"},
      {with_head("GENCONS\n NL g\n    y\n    EXP -1 -1.0\n"), 5,
       "Неверное число \"-1.0\" в разделе GENCONS MPS файла\n"},
      {with_head(std::string(" w r1 1\0"
                             "5\n",
                             11)),
       5, "в разделе COLUMNS MPS файла\n"},
  };
  for (const Case& c : cases) {
    const ReadResult result = read_text(c.text);
    EXPECT_FALSE(result.model) << c.text;
    if (c.type == 0) {
      // gtest evaluates the streamed text only when the expectation fails, so messages[0] is read
      // only when the list is not empty.
      EXPECT_TRUE(result.messages.empty()) << c.text << result.messages[0].text;
    } else {
      // has_message matches the type and a fragment of the text, which leaves the common prefix
      // out of the comparison.
      EXPECT_TRUE(result.has_message(c.type, c.message)) << c.text;
    }
  }
}

// A path that cannot be opened gives no model and logs nothing.
TEST(MpsReader, MissingFileFailsQuietly) {
  const ReadResult result = read_path(::testing::TempDir() + "no/such/file.mps");
  EXPECT_FALSE(result.model);
  EXPECT_TRUE(result.messages.empty());
}

TEST(MpsReader, LineEndsLongLinesAndOddBytes) {
  // CRLF lines, a last line without a line feed, a name longer than the read
  // block, and a name holding a NUL byte.
  const std::string long_name(300000, 'n');
  // Names are handled with an explicit length, so an embedded NUL does not cut "a\0b" short to
  // "a".
  const std::string nul_name("a\0b", 3);
  // Every line ends in CRLF and ENDATA has no line feed. Both must still parse, and the long name
  // must arrive whole, not split at the read block's edge.
  const std::string text = "ROWS\r\n N obj\r\n L " + long_name + "\r\n L " + nul_name + "\r\nCOLUMNS\r\n x " +
                           long_name + " 2 " + nul_name + " 3\r\nENDATA";
  const ReadResult result = read_text(text);
  ASSERT_TRUE(result.model);
  const record::Model& model = *result.model;
  ASSERT_EQ(model.constraints.size(), 2u);
  EXPECT_EQ(name_of(model.constraints[0].expression.name_id), long_name);
  // Looks up the three-byte name by length and checks that it maps to the second row's id.
  EXPECT_EQ(get_names_holder()->find_name(3, nul_name.data()), model.constraints[1].expression.name_id);
  EXPECT_EQ(terms(model.constraints[1].expression.linear, model), "x:3 ");
}

TEST(MpsReader, DollarFieldAfterTheFirstEntryIsAComment) {
  // GLPK's free MPS describes an empty column so.
  const ReadResult result = read_text(with_head("    e         r1        0   $ empty column\n"));
  ASSERT_TRUE(result.model);
  EXPECT_EQ(column(*result.model, "e").upper, kInf);
}

TEST(MpsReader, KeywordsAreExactUpperCase) {
  // A lower-case word is a data line; a column named after a keyword ends
  // the COLUMNS section.
  const ReadResult result = read_text("rows\nROWS\n N obj\n L r1\nCOLUMNS\n x r1 1\n MAX r1 2\n y r1 3\nENDATA\n");
  ASSERT_TRUE(result.model);
  EXPECT_EQ(result.model->variables.size(), 1u);
}

// ---------------------------------------------------------------- real models

struct Counts {
  // Per-model totals that are compared against the published tables.
  std::size_t rows = 0, columns = 0, nonzeros = 0, integers = 0;
};

// Nonzeros count the objective's linear terms plus every constraint's. Integers count types 1 and
// 2 only, so types 3 and 4 are left out. The bool adds 0 or 1.
Counts counts_of(const record::Model& model) {
  Counts counts;
  counts.rows = model.constraints.size();
  counts.columns = model.variables.size();
  counts.nonzeros = model.objective.linear.size();
  for (const record::Constraint& constraint : model.constraints) counts.nonzeros += constraint.expression.linear.size();
  for (const record::Variable& variable : model.variables) counts.integers += variable.type == 1 || variable.type == 2;
  return counts;
}

std::vector<std::string> split_tabs(const std::string& line) {
  std::vector<std::string> fields;
  std::stringstream stream(line);
  std::string field;
  while (std::getline(stream, field, '\t')) fields.push_back(field);
  return fields;
}

// The table's field 0 is the file name, field 2 the row count including the objective (hence the
// +1 below), field 3 the column count and field 4 the nonzero count. Files missing from the shared
// data are skipped, but at least 90 must be read.
TEST(MpsReaderSharedData, NetlibCountsMatchTheTable) {
  VELQUORA_NEEDS_SHARED_DATA();
  // A fixed-format file whose row names hold blanks.
  const std::map<std::string, bool> refused = {{"forplan.mps", true}};
  // Where the table and the file disagree, the file holds: boeing1's ROWS
  // section lists 352 rows, and standgub has one explicit 0 entry, which is
  // not a non-zero.
  std::map<std::string, Counts> table_minus_file = {{"boeing1.mps", {std::size_t(-1), 0, 0, 0}},
                                                    {"standgub.mps", {0, 0, 1, 0}}};
  std::ifstream table(test::shared_data("netlib/optimal.tsv"));
  ASSERT_TRUE(table);
  std::string line;
  std::getline(table, line);  // header
  int read = 0;
  while (std::getline(table, line)) {
    const std::vector<std::string> fields = split_tabs(line);
    // Short lines and lines with no file name are passed over.
    if (fields.size() < 5 || fields[0].empty()) continue;
    const std::string path = test::shared_data("netlib/" + fields[0]);
    if (!std::ifstream(path)) continue;
    const ReadResult result = read_path(path);
    // A refused file must give no model and at least one message.
    if (refused.count(fields[0]) != 0) {
      EXPECT_FALSE(result.model) << fields[0];
      EXPECT_FALSE(result.messages.empty()) << fields[0];
      continue;
    }
    ASSERT_TRUE(result.model) << fields[0] << (result.messages.empty() ? "" : result.messages[0].text);
    const Counts counts = counts_of(*result.model);
    // operator[] inserts an all-zero Counts for any file not listed, so most files get no
    // correction.
    const Counts& deviation = table_minus_file[fields[0]];
    EXPECT_EQ(counts.rows + 1 + deviation.rows, std::stoul(fields[2])) << fields[0];
    EXPECT_EQ(counts.columns, std::stoul(fields[3])) << fields[0];
    EXPECT_EQ(counts.nonzeros + deviation.nonzeros, std::stoul(fields[4])) << fields[0];
    // The netlib models are expected to hold no type 1 or type 2 columns.
    EXPECT_EQ(counts.integers, 0u) << fields[0];
    ++read;
  }
  EXPECT_GE(read, 90);
}

// The catalogue's statistics run from the PART A heading up to the PART B heading. Each line that
// yields a name and three numbers becomes an entry. The heading and other text lines fail the
// extraction and are skipped.
TEST(MpsReaderSharedData, Miplib3CountsMatchTheCatalogue) {
  VELQUORA_NEEDS_SHARED_DATA();
  // Part A of the catalogue: NAME ROWS COLS INT ...; rows exclude the objective.
  std::ifstream catalogue(test::shared_data("miplib3/miplib3.cat"));
  ASSERT_TRUE(catalogue);
  std::map<std::string, Counts> expected;
  std::string line;
  bool in_statistics = false;
  while (std::getline(catalogue, line)) {
    if (line.find("INDEX - PART A") != std::string::npos) in_statistics = true;
    if (line.find("INDEX - PART B") != std::string::npos) break;
    std::istringstream fields(line);
    std::string name;
    Counts counts;
    // The extraction runs only inside PART A, and an entry is stored only when all four fields
    // parse.
    if (in_statistics && fields >> name >> counts.rows >> counts.columns >> counts.integers) expected[name] = counts;
  }
  // The catalogue and the files' "*NONZERO:" headers leave out free rows
  // (N rows besides the objective) and their entries. Where the header and
  // the file disagree, the file holds: cap6000's header counts its 6 explicit
  // 0 entries, mas76's counts one entry less than its COLUMNS section holds.
  const std::map<std::string, long> header_minus_file = {{"cap6000", 6}, {"mas76", -1}};
  int read = 0;
  for (const auto& [name, counts] : expected) {
    const std::string path = test::shared_data("miplib3/" + name + ".mps");
    if (!std::ifstream(path)) continue;
    const ReadResult result = read_path(path);
    ASSERT_TRUE(result.model) << name << (result.messages.empty() ? "" : result.messages[0].text);
    const record::Model& model = *result.model;
    std::size_t rows = 0;
    long nonzeros = 0;
    for (const record::Constraint& constraint : model.constraints) {
      // Free rows (both bounds infinite) are left out of both counts to match the catalogue and
      // the headers. The objective's terms are never counted here.
      if (constraint.lower == -kInf && constraint.upper == kInf) continue;
      ++rows;
      nonzeros += static_cast<long>(constraint.expression.linear.size());
    }
    EXPECT_EQ(rows, counts.rows) << name;
    EXPECT_EQ(model.variables.size(), counts.columns) << name;
    EXPECT_EQ(counts_of(model).integers, counts.integers) << name;
    std::ifstream file(path);
    std::string header;
    // Scans only the opening run of '*' lines. rfind with position 0 tests for the prefix, and
    // substr(9) skips the nine-character "*NONZERO:" tag, after which stol skips blanks.
    while (std::getline(file, header) && !header.empty() && header[0] == '*') {
      if (header.rfind("*NONZERO:", 0) == 0) {
        const auto deviation = header_minus_file.find(name);
        EXPECT_EQ(nonzeros + (deviation == header_minus_file.end() ? 0 : deviation->second),
                  std::stol(header.substr(9)))
            << name;
      }
    }
    ++read;
  }
  EXPECT_GE(read, 30);
}

// Terms must match in the same order, index by index, with exact coefficient equality.
bool same_terms(const std::vector<record::LinearTerm>& a, const std::vector<record::LinearTerm>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t k = 0; k < a.size(); ++k)
    if (a[k].index != b[k].index || a[k].coefficient != b[k].coefficient) return false;
  return true;
}

// Rows and columns come back in record order; names come back as written,
// which differs only where the writer had to make a name legal.
void expect_same_model(const record::Model& a, const record::Model& b, bool same_names, const std::string& file) {
  // a is the model first read and b is the one read back. Any difference in order, value or bound
  // counts as a failure.
  EXPECT_EQ(a.sense, b.sense) << file;
  EXPECT_EQ(a.objective.constant, b.objective.constant) << file;
  EXPECT_TRUE(same_terms(a.objective.linear, b.objective.linear)) << file;
  ASSERT_EQ(a.constraints.size(), b.constraints.size()) << file;
  for (std::size_t i = 0; i < a.constraints.size(); ++i) {
    const record::Constraint& expected = a.constraints[i];
    const record::Constraint& actual = b.constraints[i];
    if (same_names) {
      EXPECT_EQ(name_of(actual.expression.name_id), name_of(expected.expression.name_id)) << file;
    }
    EXPECT_EQ(actual.lower, expected.lower) << file << " row " << i;
    EXPECT_EQ(actual.upper, expected.upper) << file << " row " << i;
    EXPECT_TRUE(same_terms(actual.expression.linear, expected.expression.linear)) << file << " row " << i;
  }
  ASSERT_EQ(a.variables.size(), b.variables.size()) << file;
  for (std::size_t j = 0; j < a.variables.size(); ++j) {
    const record::Variable& expected = a.variables[j];
    const record::Variable& actual = b.variables[j];
    if (same_names) {
      EXPECT_EQ(name_of(actual.name_id), name_of(expected.name_id)) << file;
    }
    EXPECT_EQ(actual.lower, expected.lower) << file << " column " << j;
    EXPECT_EQ(actual.upper, expected.upper) << file << " column " << j;
    // An integer column on [0, 1] may come back binary.
    const bool binary_integer = expected.type == 2 && expected.lower == 0.0 && expected.upper == 1.0;
    // The type check is skipped only for a type-2 column on [0, 1] that comes back as type 1.
    // Every other type must match.
    if (!binary_integer || actual.type != 1) {
      EXPECT_EQ(actual.type, expected.type) << file << " column " << j;
    }
  }
}

TEST(MpsReaderSharedData, WriteThenReadGivesTheSameModel) {
  VELQUORA_NEEDS_SHARED_DATA();
  // log.output_flag takes a pointer, and this flag switches writer logging on so that messages
  // reach collect.
  static const bool on = true;
  // One temp path is written over for every model.
  const std::string out = write_temp("", "round_trip.mps");
  int compared = 0;
  for (const char* folder : {"netlib", "miplib3"}) {
    for (const auto& entry : std::filesystem::directory_iterator(test::shared_data(folder))) {
      if (entry.path().extension() != ".mps") continue;
      const std::string file = entry.path().string();
      const std::shared_ptr<record::Model> original = read_mps_file(file.c_str(), VelquoraLogOptions());
      // The first read uses default log options, so its messages are not captured.
      if (!original) continue;  // the five refused netlib files
      std::vector<Message> writer_messages;
      VelquoraLogOptions log;
      log.output_flag = &on;
      log.log_callback = collect;
      log.log_callback_data = &writer_messages;
      ASSERT_TRUE(write_mps_file(*original, out.c_str(), log)) << file;
      // Names are compared only when the writer logged nothing. Otherwise it may have changed
      // names to make them legal.
      const bool same_names = writer_messages.empty();
      const ReadResult again = read_path(out);
      ASSERT_TRUE(again.model) << file << (again.messages.empty() ? "" : again.messages[0].text);
      expect_same_model(*original, *again.model, same_names, file);
      ++compared;
    }
  }
  // Both folders together must yield at least 120 round trips.
  EXPECT_GE(compared, 120);
}

// The rest of the file after COLUMNS guesses how many columns are to come;
// bytes after ENDATA must not make the read hold more. Each read runs in a
// child, whose peak tells what it held.
TEST(MpsReader, BytesAfterEndataTakeNoMemory) {
#if defined(__SANITIZE_ADDRESS__)
  // Without this skip, freed memory would stay in the peak figure and the comparison would mean
  // nothing.
  GTEST_SKIP() << "the AddressSanitizer runtime keeps freed memory resident, so the peak says nothing";
#endif
  // Enough columns that an index sized for eight times as many would hold
  // as much memory as the rest of the read.
  constexpr int kColumns = 60000;
  constexpr int kRows = 1000;
  std::string text = "NAME tail\nROWS\n N obj\n";
  // Rows R0 to R999. Column c has an objective entry and one entry on row R(c % 1000), so every
  // row is used.
  for (int r = 0; r < kRows; ++r) text += " L R" + std::to_string(r) + "\n";
  text += "COLUMNS\n";
  for (int c = 0; c < kColumns; ++c)
    text += "    C" + std::to_string(c) + " obj 1 R" + std::to_string(c % kRows) + " 2\n";
  text += "RHS\n    RHS R0 1\nENDATA\n";
  const std::string plain = write_temp(text);
  // Both files start with identical text. Only the second is then extended past ENDATA.
  const std::string tailed = write_temp(text);
  // A hole after ENDATA: bytes that take no disk and are never read.
  std::filesystem::resize_file(tailed, 16 * text.size());

  long peak_kb[2] = {};
  for (int k = 0; k < 2; ++k) {
    const std::string& path = k == 0 ? plain : tailed;
    const velquora_test::ChildEnd end = velquora_test::run_in_child([&] {
      const ReadResult result = read_path(path);
      // The child exits 0 only when the model loads with all 60000 columns, so a wrong read fails
      // before any memory comparison.
      return result.model && result.model->variables.size() == kColumns ? 0 : 1;
    });
    ASSERT_TRUE(end.exited && end.code == 0) << path << ": " << end.describe();
    peak_kb[k] = end.peak_growth_kb;
  }
  // The tail may add at most a quarter of the plain peak. For example, a plain peak of 40000 KiB
  // allows up to 50000 KiB with the tail.
  EXPECT_LE(peak_kb[1], peak_kb[0] + peak_kb[0] / 4) << "without the tail " << peak_kb[0] << " KiB";
}

// The names that define rows and columns enter the names holder also when
// the read fails later, wherever it fails; names that only refer to them
// never do. Messages name the columns whose names were still on their way.
TEST(MpsReader, DefinedNamesStayInTheHolderWhenTheReadFails) {
  struct Case {
    const char* what;
    std::string tail;  // after the ROWS section
    std::vector<std::string> entered;
    const char* message;  // in the log, or empty
  };
  // The "_failing" suffix keeps these names apart from those of other tests in the process-wide
  // holder, which keeps names across reads.
  const std::string rows = "NAME failing\nROWS\n N cost_failing\n L first_row_failing\n";
  // Cases: a duplicate G row keeps both names already read. A bad number leaves column_b entered.
  // A repeated row entry leaves column_c entered, and the error names it. An unknown RHS row
  // leaves column_d entered. No case checks for a message except the repeated entry.
  const Case cases[] = {
      {"duplicate row", " G first_row_failing\nENDATA\n", {"cost_failing", "first_row_failing"}, ""},
      {"bad number in COLUMNS",
       "COLUMNS\n    column_a_failing first_row_failing 1\n    column_b_failing first_row_failing 1x\nENDATA\n",
       {"first_row_failing", "column_a_failing", "column_b_failing"},
       ""},
      {"repeated entry",
       "COLUMNS\n    column_c_failing first_row_failing 1 first_row_failing 2\nENDATA\n",
       {"column_c_failing"},
       "column_c_failing"},
      {"unknown row in RHS",
       "COLUMNS\n    column_d_failing first_row_failing 1\nRHS\n    RHS row_nowhere_failing 1\nENDATA\n",
       {"column_d_failing"},
       ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const ReadResult result = read_path(write_temp(rows + c.tail));
    EXPECT_EQ(result.model, nullptr);
    for (const std::string& name : c.entered)
      EXPECT_GE(get_names_holder()->find_name(name.size(), name.data()), 0) << name;
    // The RHS reference is only a use of a name, never a definition, so the 19-byte name must stay
    // absent (-1) after every case.
    EXPECT_EQ(get_names_holder()->find_name(19, "row_nowhere_failing"), -1);
    if (*c.message != '\0') {
      // Only the repeated-entry case names a column in an error-level message.
      EXPECT_TRUE(result.has_message(LogMessageType::error, c.message));
    }
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

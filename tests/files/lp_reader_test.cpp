/*
 * Checks read_lp_model_record against LP texts written into a scratch folder: result code 0 on
 * success, 1 for a missing file and 2 for a format error. Each test then inspects the record's
 * columns, objective, rows, bounds, types, general constraints and SOS sets. The fixture's write
 * puts the text in a file, and read_path clears model_ before each read, so every check sees only
 * the record of the latest read. The later tests read files from shared data: files written by
 * other programs are matched to their MPS models through row_forms and has_row, and describe turns
 * a record into text so that models read from reordered sections can be compared.
 */
#include "files/lp/lp_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "tests/support/file_text.h"
#include "tests/support/name_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shared_data.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;
constexpr double kInf = std::numeric_limits<double>::infinity();

using test::name_of;

// Collects what the reader logs.
struct CapturedLog {
  bool on = true;
  std::vector<std::string> messages;
  // A lambda with no captures converts to the plain callback pointer. The instance travels through
  // log_callback_data, and each message text is copied into messages, so the CapturedLog must
  // outlive the options made from it.
  VelquoraLogOptions options() {
    VelquoraLogOptions log;
    log.output_flag = &on;
    log.log_callback = [](int, const char* text, void* data) {
      static_cast<CapturedLog*>(data)->messages.push_back(text);
    };
    log.log_callback_data = this;
    return log;
  }
};

// Each test gets its own scratch folder; reads go through the fixture so that the log and the
// record stay on hand.
class LpReaderTest : public ::testing::Test {
 protected:
  // Every call with the default file name overwrites the same model.lp, so each read sees only the
  // latest text.
  std::string write(const std::string& text, const std::string& file = "model.lp") {
    const std::string path = (directory_ / file).string();
    velquora::test::write_text(path, text);
    return path;
  }

  // Reads the text as an LP file; the result code, with the record in model_.
  int read(const std::string& text) { return read_path(write(text)); }
  // model_ is emptied first, so any record seen after the call came from this read.
  int read_path(const std::string& path) {
    model_.reset();
    return read_lp_model_record(log_.options(), path, model_);
  }

  // Position of the variable with this name, -1 when the record has none.
  int column(const std::string& name) const {
    for (std::size_t i = 0; i < model_->variables.size(); ++i)
      if (name_of(model_->variables[i].name_id) == name) return static_cast<int>(i);
    return -1;
  }
  // For an unknown name the EXPECT records the failure, and at() then throws std::out_of_range on
  // the index cast from -1. This ends the test instead of reading past the vector.
  const record::Variable& variable(const std::string& name) const {
    const int at = column(name);
    EXPECT_GE(at, 0) << name;
    return model_->variables.at(static_cast<std::size_t>(at));
  }

  velquora::test::ScratchFolder scratch_;
  // Initialised from scratch_, which is declared above it and so is constructed first.
  fs::path directory_ = scratch_.path();
  CapturedLog log_;
  std::shared_ptr<record::Model> model_;
};

// An objective with no terms still reads: sense 0 means minimize, and a clean read logs nothing.
TEST_F(LpReaderTest, ObjectiveOnlyFile) {
  ASSERT_EQ(read("Minimize\nEnd\n"), 0);
  EXPECT_EQ(model_->sense, 0);
  EXPECT_TRUE(model_->objective.linear.empty());
  EXPECT_TRUE(model_->constraints.empty());
  EXPECT_TRUE(log_.messages.empty());
}

TEST_F(LpReaderTest, ObjectiveTermsConstantAndName) {
  // The constants 5 and 2 sum to 7, and the term with coefficient 0 is dropped, leaving two terms.
  ASSERT_EQ(read("Maximize\n profit: 3 x + 0 y - z + 5 + 2\nSubject To\n c: x + z <= 4\nEnd\n"), 0);
  EXPECT_EQ(model_->sense, 1);
  EXPECT_EQ(name_of(model_->objective.name_id), "profit");
  EXPECT_EQ(model_->objective.constant, 7.0);
  ASSERT_EQ(model_->objective.linear.size(), 2u);
  // Columns are numbered by first mention, objective first; "0 y" creates none.
  EXPECT_EQ(column("x"), 0);
  EXPECT_EQ(column("z"), 1);
  EXPECT_EQ(column("y"), -1);
  EXPECT_EQ(model_->objective.linear[1].coefficient, -1.0);
}

TEST_F(LpReaderTest, ObjectiveSections) {
  // With two objective sections only the minimization is kept: a never becomes a column, and the
  // single term is 3 b.
  ASSERT_EQ(read("Maximize\n 2 a\nMinimize\n 3 b\n"), 0);
  EXPECT_EQ(model_->sense, 0);
  ASSERT_EQ(model_->objective.linear.size(), 1u);
  EXPECT_EQ(model_->objective.linear[0].coefficient, 3.0);
  EXPECT_EQ(column("a"), -1);

  // Two minimization sections are refused.
  EXPECT_EQ(read("Minimize\n a\nMin\n b\n"), 2);
  EXPECT_EQ(read("Minimize\n a >= 2\n"), 2);  // left-over tokens
  // A keyword directly followed by another opens no section.
  EXPECT_EQ(read("Minimize\nMinimize\n a\nEnd\n"), 0);
}

TEST_F(LpReaderTest, QuadraticBrackets) {
  // The objective bracket must be followed by / 2 and is halved, so x ^ 2 comes out as 0.5 and 2 x
  // * y as 1. Row brackets are not halved, so the same terms there give 1 and 2.
  ASSERT_EQ(read("Minimize\n obj: [ x ^ 2 + 2 x * y ] / 2\n"
                 "Subject To\n c: [ x ^ 2 + 2 x * y - 0 b * a ] <= 1\n"),
            0);
  const auto& objective = model_->objective.quadratic;
  ASSERT_EQ(objective.size(), 2u);
  EXPECT_EQ(objective[0].index1, column("x"));
  EXPECT_EQ(objective[0].index2, column("x"));
  EXPECT_EQ(objective[0].coefficient, 0.5);
  EXPECT_EQ(objective[1].index2, column("y"));
  EXPECT_EQ(objective[1].coefficient, 1.0);
  const auto& row = model_->constraints.at(0).expression.quadratic;
  ASSERT_EQ(row.size(), 3u);
  EXPECT_EQ(row[0].coefficient, 1.0);
  EXPECT_EQ(row[1].coefficient, 2.0);
  // A zero coefficient still gives a term; the second factor is created first.
  EXPECT_EQ(row[2].coefficient, -0.0);
  EXPECT_EQ(column("a"), 2);
  EXPECT_EQ(column("b"), 3);

  // Each text breaks one rule of the bracket grammar, and any one of them makes the read return 2.
  const char* bad[] = {
      "Minimize\n [ x ^ 2 ]\n",  // no "/ 2" in the objective
      "Minimize\n [ x ^ 2 ] / 3\n",     "Minimize\n [ x ^ 3 ] / 2\n",
      "Subject To\n c: [ x y ] <= 1\n", "Subject To\n c: [ x * 2 ] <= 1\n",
      "Subject To\n c: [ x ^ 2 <= 1\n",  // not closed
      "Subject To\n c: [ 3 ] <= 1\n",
  };
  for (const char* text : bad) EXPECT_EQ(read(text), 2) << text;
}

TEST_F(LpReaderTest, Constraints) {
  // The constant 3 of eq stays in the expression while both bounds take 7, and an unnamed row has
  // name id -1.
  ASSERT_EQ(read("Subject To\n le: x + y <= 4\n ge: x - y >= -1\n eq: 2 x + 3 = 7\n -x + 2 y >= 0\n"
                 " signs: x + -3 y - -2 x >= 0\n"),
            0);
  ASSERT_EQ(model_->constraints.size(), 5u);
  const auto& c = model_->constraints;
  EXPECT_EQ(c[0].lower, -kInf);
  EXPECT_EQ(c[0].upper, 4.0);
  EXPECT_EQ(c[1].lower, -1.0);
  EXPECT_EQ(c[1].upper, kInf);
  EXPECT_EQ(c[2].lower, 7.0);
  EXPECT_EQ(c[2].upper, 7.0);
  EXPECT_EQ(c[2].expression.constant, 3.0);
  EXPECT_EQ(name_of(c[2].expression.name_id), "eq");
  EXPECT_EQ(c[3].expression.name_id, -1);
  EXPECT_EQ(c[3].expression.linear[0].coefficient, -1.0);
  EXPECT_EQ(c[3].indicator_variable, -1);
  // x appears twice in the signs row and is kept as two terms; the folded signs give -3 and +2.
  ASSERT_EQ(c[4].expression.linear.size(), 3u);
  EXPECT_EQ(c[4].expression.linear[1].coefficient, -3.0);
  EXPECT_EQ(c[4].expression.linear[2].coefficient, 2.0);
  EXPECT_EQ(c[4].expression.constant, 0.0);  // no silent constant from the signs

  // Refused: the strict relations and =<, although the lexer gives them tokens, as well as a name
  // on the right, a row with no relation, and a row with two relations.
  const char* bad[] = {
      "Subject To\n c1: x + y < 4\n",  "Subject To\n c1: x + y > 4\n", "Subject To\n c1: x + y =< 4\n",
      "Subject To\n c1: x + y <= z\n", "Subject To\n c1: x + y\n",     "Subject To\n c1: x <= 1 <= 2\n",
  };
  for (const char* text : bad) EXPECT_EQ(read(text), 2) << text;
}

TEST_F(LpReaderTest, IndicatorConstraints) {
  // The condition b = 1 or b = 0 sets indicator_value, and the row bounds come from the implied
  // part.
  ASSERT_EQ(read("Subject To\n c2: b = 1 -> x + y <= 3\n c3: b = 0 -> x >= 1\n"), 0);
  ASSERT_EQ(model_->constraints.size(), 2u);
  const record::Constraint& on = model_->constraints[0];
  EXPECT_EQ(on.indicator_variable, column("b"));
  EXPECT_EQ(on.indicator_value, 1);
  EXPECT_EQ(on.lower, -kInf);
  EXPECT_EQ(on.upper, 3.0);
  EXPECT_EQ(name_of(on.expression.name_id), "c2");
  ASSERT_EQ(on.expression.linear.size(), 2u);
  EXPECT_EQ(on.expression.linear[0].index, column("x"));
  EXPECT_EQ(model_->constraints[1].indicator_value, 0);
  EXPECT_EQ(model_->constraints[1].lower, 1.0);
  // Both rows carry a condition, and the record counts two.
  EXPECT_EQ(model_->indicator_count, 2);

  // The condition must name a variable; the implied part needs its relation.
  EXPECT_EQ(read("Subject To\n c: 1 = 1 -> x <= 3\n"), 2);
  EXPECT_EQ(read("Subject To\n c: b = 1 -> x\n"), 2);
  EXPECT_EQ(read("Subject To\n c: b = 1 -> x < 2\n"), 2);
}

TEST_F(LpReaderTest, Bounds) {
  // Traced: b <= 4 keeps the default lower bound 0, 5 >= f reads as f <= 5, and 6 = g fixes g. i
  // >= -infinity sets only the lower side, giving -inf to inf, and k alone keeps its default [0,
  // inf].
  ASSERT_EQ(read("Minimize\n a + b + c + d + e + f + g + h + i + k\nBounds\n a free\n b <= 4\n c >= -2\n d = 3\n"
                 " 2 <= e\n 5 >= f\n 6 = g\n -inf <= h <= 7\n i >= -infinity\n k\n lonely\n"),
            0);
  struct Case {
    const char* name;
    double lower, upper;
  };
  const Case cases[] = {{"a", -kInf, kInf}, {"b", 0, 4}, {"c", -2, kInf}, {"d", 3, 3},        {"e", 2, kInf},
                        {"f", 0, 5},        {"g", 6, 6}, {"h", -kInf, 7}, {"i", -kInf, kInf}, {"k", 0, kInf}};
  for (const Case& c : cases) {
    EXPECT_EQ(variable(c.name).lower, c.lower) << c.name;
    EXPECT_EQ(variable(c.name).upper, c.upper) << c.name;
  }
  EXPECT_EQ(column("lonely"), -1);  // a name alone on its line says nothing

  // Refused: a strict <, chained relations that do not form value <= name <= value, a name where a
  // value belongs, a missing value, and a bare number.
  const char* bad[] = {
      "Bounds\n x < 4\n",  "Bounds\n x >= 1 <= 3\n", "Bounds\n 1 <= x >= 3\n", "Bounds\n 1 >= x <= 3\n",
      "Bounds\n x <= y\n", "Bounds\n 1 <= x <=\n",   "Bounds\n 4\n",           "Bounds\n x <= 1 <= 2\n",
  };
  for (const char* text : bad) EXPECT_EQ(read(text), 2) << text;
}

TEST_F(LpReaderTest, VariableTypes) {
  // Here b is binary (type 1), i general (2), s semi-continuous (3), and si and is, listed in both
  // Generals and Semi-Continuous, get 4. Binaries gives b the upper bound 1, but z keeps the upper
  // 5 from Bounds, and s keeps its 9.
  ASSERT_EQ(read("Minimize\n i + b + z + s + si + is\nBounds\n 0 <= z <= 5\n s <= 9\n"
                 "Generals\n i si is\nBinaries\n b z\nSemi-Continuous\n s si is\nEnd\n"),
            0);
  struct Case {
    const char* name;
    int type;
    double upper;
  };
  const Case cases[] = {{"i", 2, kInf}, {"b", 1, 1.0}, {"z", 1, 5.0}, {"s", 3, 9.0}, {"si", 4, kInf}, {"is", 4, kInf}};
  for (const Case& c : cases) {
    EXPECT_EQ(variable(c.name).type, c.type) << c.name;
    EXPECT_EQ(variable(c.name).upper, c.upper) << c.name;
  }
  // A number in Generals or a bound in Binaries is refused.
  EXPECT_EQ(read("Generals\n x 3\n"), 2);
  EXPECT_EQ(read("Binaries\n x <= 1\n"), 2);
}

TEST_F(LpReaderTest, GeneralConstraints) {
  // Each node is ( word , value , parent ), where the commas are optional as g2 shows and a parent
  // of -1 marks the root. The type codes checked here are 3 for PLUS, 1 for VARIABLE and 9 for
  // EXP. An operator node's value reads as 0 even when written -1, a VARIABLE value is a column,
  // and a CONSTANT value is a number.
  ASSERT_EQ(read("Minimize\n y\ngencons\n"
                 " g1 : y = NL : ( PLUS , -1 , -1 ) ( VARIABLE , x , 0 ) ( CONSTANT , 3.5 , 0 )\n"
                 " g2 : z = NL : ( EXP -1 -1 ) ( VARIABLE x 0 )\nEnd\n"),
            0);
  ASSERT_EQ(model_->general_constraints.size(), 2u);
  const record::GeneralConstraintItem& g1 = model_->general_constraints[0];
  EXPECT_EQ(g1.name, "g1");
  EXPECT_EQ(g1.variable, column("y"));
  ASSERT_EQ(g1.nodes.size(), 3u);
  EXPECT_EQ(g1.nodes[0].type, 3);
  EXPECT_EQ(g1.nodes[0].parent, -1);
  EXPECT_EQ(g1.nodes[0].value.constant, 0.0);
  EXPECT_EQ(g1.nodes[1].type, 1);
  EXPECT_EQ(g1.nodes[1].value.variable, column("x"));
  EXPECT_EQ(g1.nodes[2].value.constant, 3.5);
  EXPECT_EQ(g1.nodes[2].parent, 0);
  EXPECT_EQ(model_->general_constraints[1].nodes[0].type, 9);

  // A parent must be -1 or an integer naming an earlier node, so 0 on the first node, 1 on the
  // second, 0.5, -2 and 1e10 are all refused.
  const char* bad[] = {
      "gencons\n y = NL : ( CONSTANT , 1 , -1 )\n",       // no label
      "gencons\n g : y <= NL : ( CONSTANT , 1 , -1 )\n",  // not "="
      "gencons\n g : y = ( CONSTANT , 1 , -1 )\n",        // no marker
      "gencons\n g : y = NL :\n",                         // marker last
      "gencons\n g : y = NL : ( Constant , 1 , -1 )\n",   // words are case-sensitive
      "gencons\n g : y = NL : ( CONSTANT , x , -1 )\n",   // a name where a number belongs
      "gencons\n g : y = NL : ( VARIABLE , 1 , -1 )\n",
      "gencons\n g : y = NL : ( CONSTANT , 1 , -1\n",   // not closed
      "gencons\n g : y = NL : (CONSTANT , 1 , -1 )\n",  // glued parenthesis
      "gencons\n g : y = NL : ( CONSTANT , 1 , 0 )\n",  // a parent must come earlier
      "gencons\n g : y = NL : ( PLUS , -1 , -1 ) ( CONSTANT , 1 , 1 )\n",
      "gencons\n g : y = NL : ( PLUS , -1 , -1 ) ( CONSTANT , 1 , 0.5 )\n",
      "gencons\n g : y = NL : ( PLUS , -1 , -2 )\n",
      "gencons\n g : y = NL : ( PLUS , -1 , 1e10 )\n",
  };
  for (const char* text : bad) EXPECT_EQ(read(text), 2) << text;
}

TEST_F(LpReaderTest, SosIsReadButRefused) {
  // SOS sets are parsed into the record, but the read still returns 2 with one log message; model_
  // stays filled so that the sets can be inspected.
  ASSERT_EQ(read("Minimize\n x\nSOS\n s1: S1:: x:1 y:2\n s2: S2:: z:3\nEnd\n"), 2);
  ASSERT_EQ(log_.messages.size(), 1u);
  EXPECT_NE(log_.messages[0].find("SOS не поддерживается VelQuora"), std::string::npos);
  ASSERT_NE(model_, nullptr);
  ASSERT_EQ(model_->sos.size(), 2u);
  EXPECT_EQ(name_of(model_->sos[0].name_id), "s1");
  EXPECT_EQ(model_->sos[0].type, 1);
  ASSERT_EQ(model_->sos[0].entries.size(), 2u);
  EXPECT_EQ(model_->sos[0].entries[1].index, column("y"));
  EXPECT_EQ(model_->sos[0].entries[1].weight, 2.0);
  EXPECT_EQ(model_->sos[1].type, 2);
}

TEST_F(LpReaderTest, EndSection) {
  // Tokens after End that belong to no section are refused, yet a section keyword after End opens
  // a section that is read.
  EXPECT_EQ(read("Minimize\n x\nEnd\n y\n"), 2);
  EXPECT_EQ(read("Minimize\n x\nEnd\nBounds\n x <= 1\n"), 0);
  EXPECT_EQ(variable("x").upper, 1.0);
}

TEST_F(LpReaderTest, SectionsAreReadInFixedOrder) {
  // Sections are read in a fixed order whatever the file says: the objective numbers x first, then
  // the constraints number z, then Bounds numbers y.
  ASSERT_EQ(read("Bounds\n y <= 1\nSubject To\n c: z + y >= 1\nMinimize\n x\n"), 0);
  EXPECT_EQ(column("x"), 0);
  EXPECT_EQ(column("z"), 1);
  EXPECT_EQ(column("y"), 2);
  // Tokens before the first keyword are ignored.
  ASSERT_EQ(read("\\ comment\nsome words 12\nMinimize\n x\n"), 0);
  EXPECT_EQ(model_->variables.size(), 1u);
}

TEST_F(LpReaderTest, NamesThatLookLikeNumbers) {
  // nancy, Nantes_1 and information start like nan or inf but are names, so no constant appears
  // and 2 stays a coefficient.
  ASSERT_EQ(read("Minimize\n nancy + 2 Nantes_1 + information\n"), 0);
  ASSERT_EQ(model_->objective.linear.size(), 3u);
  EXPECT_EQ(model_->objective.constant, 0.0);
  EXPECT_EQ(model_->objective.linear[1].coefficient, 2.0);
  EXPECT_GE(column("Nantes_1"), 0);
}

TEST_F(LpReaderTest, ResultCodesAndUnchangedOutput) {
  // These calls bypass read_path, so model_ is not reset. A missing file gives 1, and a directory,
  // text with no section, or an empty file gives 2; each time the pointer is left at keep, and
  // nothing is logged.
  const auto keep = std::make_shared<record::Model>();
  model_ = keep;
  EXPECT_EQ(read_lp_model_record(log_.options(), (directory_ / "absent.lp").string(), model_), 1);
  EXPECT_EQ(model_, keep);
  EXPECT_EQ(read_lp_model_record(log_.options(), directory_.string(), model_), 2);
  EXPECT_EQ(model_, keep);
  const std::string garbage = write("blah blah not a good file\n", "garbage.lp");
  EXPECT_EQ(read_lp_model_record(log_.options(), garbage, model_), 2);
  EXPECT_EQ(model_, keep);
  EXPECT_EQ(read_lp_model_record(log_.options(), write("", "empty.lp"), model_), 2);
  EXPECT_TRUE(log_.messages.empty());
  // parse_lp_file reports the same format error by throwing.
  EXPECT_THROW(parse_lp_file(garbage), std::invalid_argument);
}

TEST_F(LpReaderTest, NameAndSourcePath) {
  // The record's name is the file's base name, and its source path is the full path as given.
  fs::create_directories(directory_ / "a");
  const std::string path = write("Minimize\n x\n", "a/model.lp");
  ASSERT_EQ(read_path(path), 0);
  EXPECT_EQ(model_->name, "model.lp");
  EXPECT_EQ(model_->source_path, path);
}

// ---- files of other programs -----------------------------------------------

const std::string kLpData = test::shared_data("lp/");

// Every .lp file under the shared folder is read. Files in the refused set or under invalid/ and
// other-dialect/ must give 2; all others must give 0 with at least one column. The file count
// keeps an empty folder from passing unnoticed.
TEST_F(LpReaderTest, SharedLpFiles) {
  VELQUORA_NEEDS_SHARED_DATA();
  // Refused: another dialect's constructs ("Minimize a subject to ..." on one
  // line, a row named "end", lp_solve's syntax) and files that are no models.
  const std::set<std::string> refused = {"highs/1449a.lp",
                                         "highs/1449b.lp",
                                         "highs/1451.lp",
                                         "invalid/highs-1448.lp",
                                         "invalid/highs-garbage.lp",
                                         "other-dialect/lp_solve-srsched.lp",
                                         "peer-written/afiro.lp_solve-format.lp",
                                         "peer-written/boeing1.lp_solve-format.lp",
                                         "peer-written/p0033.lp_solve-format.lp"};
  int files = 0;
  for (const auto& entry : fs::recursive_directory_iterator(kLpData)) {
    if (entry.path().extension() != ".lp") continue;
    const std::string relative = fs::relative(entry.path(), kLpData).string();
    const bool refuse =
        refused.count(relative) != 0 || relative.rfind("invalid/", 0) == 0 || relative.rfind("other-dialect/", 0) == 0;
    EXPECT_EQ(read_path(entry.path().string()), refuse ? 2 : 0) << relative;
    if (!refuse && model_) {
      EXPECT_FALSE(model_->variables.empty()) << relative;
    }
    ++files;
  }
  EXPECT_GE(files, 30);
}

// Each row keyed by the names of its columns, with its coefficients in name
// order (summed per column) and its bounds with the left side's constant moved
// over. A glpk range, "expression - ~r = l" with 0 <= ~r <= r, becomes the
// bounds it stands for; the other added columns are dropped.
struct RowForm {
  std::vector<double> coefficients;
  double lower, upper;
};
using RowForms = std::multimap<std::string, RowForm>;

// Traced for a glpk range: a row e - ~r_c = 5 with ~r_c in [0, 3] starts with lower = upper = 5.
// The term gives other = 5 - (-1)(3) = 8, so the bounds become [5, 8], and only a row whose bounds
// are still equal is widened. Terms are summed per name in a std::map, so keys come out in name
// order, and names whose sum is 0 drop out of both key and coefficients.
RowForms row_forms(const record::Model& model, const std::set<std::string>& skip) {
  RowForms rows;
  for (const record::Constraint& row : model.constraints) {
    std::map<std::string, double> terms;
    RowForm form{{}, row.lower - row.expression.constant, row.upper - row.expression.constant};
    for (const record::LinearTerm& term : row.expression.linear) {
      const record::Variable& column = model.variables[term.index];
      const std::string name = name_of(column.name_id);
      if (name.rfind("~r_", 0) == 0 && form.lower == form.upper) {
        const double other = form.lower - term.coefficient * column.upper;
        form.lower = std::min(form.lower, other);
        form.upper = std::max(form.upper, other);
      }
      if (skip.count(name) == 0) terms[name] += term.coefficient;
    }
    std::string key;
    for (const auto& [name, value] : terms) {
      if (value == 0.0) continue;
      key += name + " ";
      form.coefficients.push_back(value);
    }
    // A multimap, because different rows can share the same set of names.
    rows.emplace(key, form);
  }
  return rows;
}

// Other programs print five decimals or six digits.
bool near(double a, double b) { return a == b || std::fabs(a - b) <= 1e-5 + 1e-6 * std::fabs(b); }

// An MPS row is one LP row with its bounds, or a ranged row split in two.
bool has_row(const RowForms& rows, const std::string& key, const RowForm& wanted, bool check_bounds) {
  // Rows with the same key have the same names, so their coefficient lists line up by index.
  const auto range = rows.equal_range(key);
  bool lower = false, upper = false;
  for (auto it = range.first; it != range.second; ++it) {
    const RowForm& form = it->second;
    bool same = true;
    for (std::size_t i = 0; i < form.coefficients.size(); ++i)
      same = same && near(form.coefficients[i], wanted.coefficients[i]);
    if (!same) continue;
    // near accepts equal values, including equal infinities whose difference would be NaN, or a
    // gap within 1e-5 plus 1e-6 of |b|. Without a bound check, matching coefficients alone are
    // enough.
    if (!check_bounds || (near(form.lower, wanted.lower) && near(form.upper, wanted.upper))) return true;
    // Otherwise a ranged MPS row such as [2, 5] is accepted when one row matches >= 2 and another
    // matches <= 5; both halves are needed.
    lower |= near(form.lower, wanted.lower) && form.upper == kInf;
    upper |= form.lower == -kInf && near(form.upper, wanted.upper);
  }
  return lower && upper;
}

// The LP files that other programs wrote from afiro, boeing1 and p0033 hold
// the MPS model: the same columns with their bounds, types and costs, and the
// same rows (names of rows are not kept by every writer, so rows compare by
// their terms and bounds).
TEST_F(LpReaderTest, PeerWrittenFilesMatchTheirMpsModels) {
  VELQUORA_NEEDS_SHARED_DATA();
  // Default log options for the MPS reads.
  VelquoraLogOptions quiet;
  const std::pair<const char*, const char*> sources[] = {
      {"afiro", "netlib/afiro.mps"}, {"boeing1", "netlib/boeing1.mps"}, {"p0033", "miplib3/p0033.mps"}};
  const char* writers[] = {"cbc", "glpk", "highs", "pulp"};
  for (const auto& [model_name, mps] : sources) {
    const auto reference = read_mps_file(test::shared_data(mps).c_str(), quiet);
    ASSERT_NE(reference, nullptr) << mps;
    for (const char* writer : writers) {
      const std::string file = kLpData + "peer-written/" + model_name + "." + writer + ".lp";
      // A writer's file for a model may be absent, and then that writer is skipped.
      if (!fs::exists(file)) continue;
      SCOPED_TRACE(file);
      ASSERT_EQ(read_path(file), 0);
      const record::Model& lp = *model_;

      // Columns other programs add: glpk's range slacks, PuLP's dummy.
      std::map<std::string, const record::Variable*> lp_columns;
      std::set<std::string> added;
      for (const record::Variable& v : lp.variables) {
        const std::string name = name_of(v.name_id);
        lp_columns[name] = &v;
        // Added columns are counted so the column total can still match the MPS model, and they
        // are left out of the row keys.
        if (name.rfind("~r_", 0) == 0 || name == "__dummy") added.insert(name);
      }
      EXPECT_EQ(lp.variables.size(), reference->variables.size() + added.size());
      EXPECT_EQ(lp.sense, reference->sense);
      // Costs are summed per column name on both sides, so split terms compare as one.
      std::map<std::string, double> lp_costs, mps_costs;
      for (const record::LinearTerm& t : lp.objective.linear)
        lp_costs[name_of(lp.variables[t.index].name_id)] += t.coefficient;
      for (const record::LinearTerm& t : reference->objective.linear)
        mps_costs[name_of(reference->variables[t.index].name_id)] += t.coefficient;

      for (const record::Variable& v : reference->variables) {
        const std::string name = name_of(v.name_id);
        const auto found = lp_columns.find(name);
        ASSERT_NE(found, lp_columns.end()) << name;
        const record::Variable& mine = *found->second;
        // An integer column on [0, 1] may come back binary.
        if ((v.type == 1 || v.type == 2) && v.lower == 0 && v.upper == 1)
          EXPECT_TRUE(mine.type == 1 || mine.type == 2) << name;
        else
          EXPECT_EQ(mine.type, v.type) << name;
        EXPECT_EQ(mine.lower, v.lower) << name;
        EXPECT_EQ(mine.upper, v.upper) << name;
        EXPECT_TRUE(near(lp_costs[name], mps_costs[name])) << name;
      }

      const RowForms lp_rows = row_forms(lp, added);
      // PuLP's files carry other right-hand sides than the MPS models (R115 of
      // p0033 is "<= 0" there, 1 in the MPS file): their rows compare by terms.
      const bool check_bounds = std::string(writer) != "pulp";
      for (const auto& [key, form] : row_forms(*reference, {})) {
        if (key.empty()) continue;  // rows without entries are written as each program chooses
        EXPECT_TRUE(has_row(lp_rows, key, form, check_bounds))
            << key.substr(0, 60) << " [" << form.lower << ", " << form.upper << "]";
      }
    }
  }
}

// Columns (in order, with bounds and type), sense, objective, rows and
// general constraints: what the order of the sections in a file may change.
std::string describe(const record::Model& model) {
  // Columns are printed in order and terms by column index, so the text changes whenever the
  // column numbering changes, not only when values do.
  std::ostringstream out;
  out << "sense " << model.sense << "\n";
  for (const record::Variable& v : model.variables)
    out << name_of(v.name_id) << " [" << v.lower << "," << v.upper << "] t" << v.type << "\n";
  auto terms = [&](const record::LinearTerms& e) {
    for (const record::LinearTerm& t : e.linear) out << " " << t.coefficient << "*" << t.index;
    out << " +" << e.constant << "\n";
  };
  terms(model.objective);
  for (const record::Constraint& c : model.constraints) {
    out << name_of(c.expression.name_id) << " [" << c.lower << "," << c.upper << "]";
    terms(c.expression);
  }
  for (const record::GeneralConstraintItem& g : model.general_constraints)
    out << g.name << " " << g.variable << " " << g.nodes.size() << "\n";
  return out.str();
}

// The fixed reading order traced by these cases is objective, constraints, general constraints,
// bounds, generals, then binaries, each numbering the new columns it meets. In the Binaries case,
// Bounds creates g, Generals then creates b, and Binaries, read last, changes b from 2 to 1.
TEST_F(LpReaderTest, SectionOrderInTheFileChangesNothing) {
  struct Case {
    const char* file;
    const char* columns;  // in order, with the type when not continuous
    int sense;
  };
  const Case cases[] = {
      {"Subject To\n c: x + y >= 1\nMinimize\n z + x\n", "z x y", 0},
      {"Minimize\n x\nBounds\n y <= 1\nSubject To\n c: z + y >= 1\n", "x z y", 0},
      // The general constraints number their new columns before the bounds.
      {"Minimize\n x\nBounds\n b <= 4\ngencons\n g: y = NL : ( VARIABLE , a , -1 )\n", "x y a b", 0},
      {"Minimize\n x + y\nBounds\n x <= 4\ngencons\n g: y = NL : ( VARIABLE , a , -1 )\n", "x y a", 0},
      // Binaries are read after generals.
      {"Minimize\n x\nBinaries\n b\nGenerals\n b g\nBounds\n g <= 7\n", "x g:2 b:1", 0},
      // Only a minimization is read when there are two objectives.
      {"Maximize\n x\nMinimize\n y\nSubject To\n c: z >= 1\n", "y z", 0},
      {"Minimize\n y\nSubject To\n c: z >= 1\nMaximize\n x\n", "y z", 0},
      {"Subject To\n c: z >= 1\nMaximize\n x\n", "x z", 1},
  };
  for (const Case& c : cases) {
    ASSERT_EQ(read(c.file), 0) << c.file;
    std::string columns;
    for (const record::Variable& v : model_->variables) {
      columns += (columns.empty() ? "" : " ") + name_of(v.name_id);
      if (v.type != 0) columns += ":" + std::to_string(v.type);
    }
    EXPECT_EQ(columns, c.columns) << c.file;
    EXPECT_EQ(model_->sense, c.sense) << c.file;
  }
}

// Sections far longer than the reader's token buffer, in and out of order.
TEST_F(LpReaderTest, LongSectionsInAnyOrder) {
  // Row r_i is 2 lx_i - ly_j >= i with j = 7 i mod 6000; since 7 and 6000 share no factor, each ly
  // appears exactly once. Every third lx also gets the objective cost i.
  std::string objective = "Minimize\n obj:", constraints = "Subject To\n", bounds = "Bounds\n", generals = "Generals\n";
  for (int i = 0; i < 6000; ++i) {
    const std::string x = "lx" + std::to_string(i), y = "ly" + std::to_string((i * 7) % 6000);
    if (i % 3 == 0) objective += " + " + std::to_string(i) + " " + x;
    constraints += " r" + std::to_string(i) + ": 2 " + x + " - " + y + " >= " + std::to_string(i) + "\n";
    bounds += " -" + std::to_string(i) + " <= nb" + std::to_string(i) + " <= 9\n";
    generals += " " + y + "\n";
  }
  objective += "\n";
  const std::string in_order = objective + constraints + bounds + generals;
  // The objective and rows create 6000 lx and 6000 ly columns, and Bounds then creates 6000 nb
  // columns, so index 12000 is nb0 with lower bound -0.
  ASSERT_EQ(read(in_order), 0);
  ASSERT_EQ(model_->constraints.size(), 6000u);
  ASSERT_EQ(model_->variables.size(), 18000u);
  EXPECT_EQ(model_->variables[12000].lower, -0.0);
  EXPECT_EQ(name_of(model_->variables.back().name_id), "nb5999");
  // ly42 is listed in Generals, so its type is 2.
  EXPECT_EQ(variable("ly42").type, 2);
  const std::string expected = describe(*model_);
  // Two other orders of the same sections must give the same describe text.
  for (const std::string& text :
       {generals + bounds + constraints + objective, constraints + objective + generals + bounds}) {
    ASSERT_EQ(read(text), 0);
    EXPECT_EQ(describe(*model_), expected);
  }
}

}  // namespace
}  // namespace velquora::cpp_impl

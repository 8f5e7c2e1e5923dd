// The model's file paths: reading by extension and by format, a read that
// replaces the whole model or nothing, general constraints rebuilt from a
// file, writing with neutral names and a names-mapping file, and the chain
// MPS -> model -> MPS -> model -> LP -> model over the public model sets.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <tuple>
#include <vector>

#include <unistd.h>

#include "core/format.h"
#include "core/message_catalog.h"
#include "files/names/legal_names.h"
#include "files/names/names_mapping.h"
#include "files/record_check.h"
#include "model/model_builder.h"
#include "model/model_files.h"
#include "model/model_impl.h"
#include "tests/support/catalog_text.h"
#include "tests/support/file_text.h"
#include "tests/support/name_text.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shared_data.h"
#include "velquora/factories.h"
#include "velquora/names_holder.h"

namespace velquora::test {
namespace {

namespace fs = std::filesystem;
using cpp_impl::ModelImpl;
// Infinite bounds start each Canonical row, so that taking the max of lower bounds and the min of
// upper bounds over its pieces keeps the tightest pair.
constexpr double kInf = std::numeric_limits<double>::infinity();

// Models are freed through Release rather than delete, so ModelPtr calls Release when it goes out
// of scope.
struct ReleaseModel {
  void operator()(IModel* model) const { model->Release(); }
};
using ModelPtr = std::unique_ptr<IModel, ReleaseModel>;
// A deleter for any handle type of the API: it calls the handle's own Release.
template <class T>
struct Released {
  void operator()(T* object) const { object->Release(); }
};
// Wraps a returned handle so it is released at the end of the scope, even when the result is
// thrown away at once and the call is made only for the error code it leaves.
template <class T>
std::unique_ptr<T, Released<T>> own(T* object) {
  return std::unique_ptr<T, Released<T>>(object);
}

ModelPtr new_model() { return ModelPtr(CreateModel()); }
// The dynamic_cast throws std::bad_cast when the model is not a ModelImpl, so the helpers below
// work only on models made by CreateModel.
ModelImpl& impl(IModel& model) { return dynamic_cast<ModelImpl&>(model); }
// Reaches the builder's record::Model, the plain data the chain compares; it is taken again after
// each read, because a read gives the model new contents.
const record::Model& record_of(IModel& model) { return *impl(model).builder->model; }

// A folder of this test's own, removed afterwards.
class ModelFilesTest : public ScratchTest {
 protected:
  // Every file this test makes lives in the scratch folder, which the fixture removes afterwards.
  std::string path(const std::string& file) const { return scratch.file(file); }
  // Writes the text first and only then returns the path, so the file exists before any read.
  std::string file_with(const std::string& file, const std::string& text) const {
    write_text(path(file), text);
    return path(file);
  }
};

// Two columns, a and b, two rows, r1 and r2, and an upper bound of 10 on b; the tests reuse this
// text under different extensions.
const char* const kSmallLp =
    "Minimize\n obj: 2 a + 3 b\nSubject To\n r1: a + b >= 1\n r2: a - b <= 4\nBounds\n b <= 10\nEnd\n";

// Read picks a reader from the extension, and ReadMps and ReadLp force one; a failed read keeps
// the earlier model.
TEST_F(ModelFilesTest, ReadsByExtensionOrByFormat) {
  VELQUORA_NEEDS_SHARED_DATA();
  ModelPtr model = new_model();
  const std::string afiro = test::shared_data("netlib/afiro.mps");
  // The .mps extension chooses the MPS reader.
  model->Read(afiro.c_str());
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  // The model takes the file name without its folder as its name.
  EXPECT_STREQ(model->GetName(), "afiro.mps");
  EXPECT_EQ(model->GetVariablesCount(), 32);
  EXPECT_EQ(model->GetConstraintsCount(), 27);

  // An LP text under a name without a known extension: only ReadLp takes it.
  const std::string text = file_with("small.txt", kSmallLp);
  // The unknown extension .txt is refused with catalog entry 117 filled with the path, and afiro's
  // 32 variables stay.
  model->Read(text.c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(model->GetErrorText(), catalog(117, text.c_str()));
  EXPECT_EQ(model->GetVariablesCount(), 32);
  // Forcing the MPS reader on LP text fails as well.
  model->ReadMps(text.c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  // ReadLp ignores the extension; the model now holds kSmallLp's two variables and takes the new
  // file's name.
  model->ReadLp(text.c_str());
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  EXPECT_EQ(model->GetVariablesCount(), 2);
  EXPECT_STREQ(model->GetName(), "small.txt");

  // A null path fails with the same entry, with "null" in place of the path.
  model->Read(nullptr);
  EXPECT_EQ(model->GetErrorText(), catalog(117, "null"));
  model->Read("");
  EXPECT_EQ(model->GetErrorCode(), -1);
  impl(*model).read_model(text.c_str(), 258);  // must not wrap onto the LP code
  EXPECT_EQ(model->GetErrorCode(), -1);
}

// A read into a missing file changes nothing; a read that succeeds replaces every variable and
// row, and it leaves the handles of the old contents empty.
TEST_F(ModelFilesTest, AReadReplacesTheWholeModelOrNothing) {
  ModelPtr model = new_model();
  // Set before any read, so the last check shows that options outlive the model's contents.
  model->SetIntParam("threads", 3);
  // The handle is kept to see what happens to it after each of the two reads.
  auto before = own(model->AddVariable(continuous, "old", 0, 1, 0));
  const std::string lp = file_with("small.lp", kSmallLp);
  // The file was never written, so the read fails before anything in the model changes.
  model->Read(path("missing.lp").c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(model->GetVariablesCount(), 1);
  EXPECT_STREQ(before->GetName(), "old");

  model->Read(lp.c_str());
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  EXPECT_EQ(model->GetVariablesCount(), 2);
  // The lookup of the old name fails with -1 after the read.
  own(model->GetVariableByName("old"));
  EXPECT_EQ(model->GetErrorCode(), -1);
  own(model->GetVariableByName("b"));
  EXPECT_EQ(model->GetErrorCode(), 0);
  EXPECT_EQ(before->GetName(), nullptr);  // the handle's element went with the old contents
  EXPECT_NE(before->GetErrorCode(), 0);
  EXPECT_EQ(model->GetIntParam("threads"), 3);  // options are the model's, not the file's
}

// The gencons lines list nodes as (type, value, parent index), with -1 marking the root: g1 is y =
// exp(x) and g2 is y = x + 3.
TEST_F(ModelFilesTest, RebuildsGeneralConstraintsFromTheFile) {
  const std::string lp =
      file_with("gen.lp",
                "Minimize\n obj: y\nSubject To\n r: x + y >= 1\nBounds\n x <= 4\n"
                "gencons\n g1 : y = NL : ( EXP , -1 , -1 ) ( VARIABLE , x , 0 )\n"
                " g2 : y = NL : ( PLUS , -1 , -1 ) ( VARIABLE , x , 0 ) ( CONSTANT , 3 , 0 )\nEnd\n");
  ModelPtr model = new_model();
  model->Read(lp.c_str());
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  // Both nodes lists were rebuilt into expression trees.
  ASSERT_EQ(model->GetGeneralConstraintsCount(), 2);
  auto g2 = own(model->GetGeneralConstraintByName("g2"));
  ASSERT_NE(g2, nullptr);
  auto root = own(g2->GetExpression());
  // g2's root is PLUS with its two operands, the variable x and the constant 3.
  EXPECT_EQ(root->GetType(), plus);
  EXPECT_EQ(root->GetExprCount(), 2);
  // GetVariable gives the left side of the general constraint, y.
  auto bound = own(g2->GetVariable());
  EXPECT_STREQ(bound->GetName(), "y");
  // General constraints make the model nonlinear.
  EXPECT_TRUE(model->IsNonlinear());

  // Written and read again, the trees come back.
  const std::string again = path("again.lp");
  // An empty mapping name writes only the model file.
  model->Write(again.c_str(), "");
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
  ModelPtr copy = new_model();
  copy->Read(again.c_str());
  ASSERT_EQ(copy->GetErrorCode(), 0) << copy->GetErrorText();
  // Only the count is compared; the tree shapes were checked on the first model.
  EXPECT_EQ(copy->GetGeneralConstraintsCount(), 2);
}

// Node helpers take the parent index first (make_operation takes the type first), with -1 for a
// root; a parent must come before its children.
TEST_F(ModelFilesTest, RefusesMalformedTreesAsAWhole) {
  using I = record::GenExprItem;
  struct Case {
    const char* what;
    std::vector<record::GenExprItem> nodes;
  };
  // "parent out of order" names node 2 as the parent of node 1; "extra operand" gives exp two
  // children, "missing operand" gives pow one, and column 5 lies outside the two variables.
  const std::vector<Case> cases = {
      {"child of a constant", {I::make_constant(-1, 2), I::make_variable(0, 0)}},
      {"child of a variable", {I::make_variable(-1, 0), I::make_constant(0, 1)}},
      {"second root", {I::make_operation(func_exp, -1), I::make_variable(0, 0), I::make_variable(-1, 0)}},
      {"parent out of order", {I::make_operation(plus, -1), I::make_variable(2, 0), I::make_constant(0, 1)}},
      {"first node not a root", {I::make_operation(plus, 0)}},
      {"extra operand", {I::make_operation(func_exp, -1), I::make_variable(0, 0), I::make_constant(0, 1)}},
      {"missing operand", {I::make_operation(func_pow, -1), I::make_variable(0, 0)}},
      {"unknown type", {I::make_operation(40, -1)}},
      {"variable out of range", {I::make_operation(func_exp, -1), I::make_variable(0, 5)}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // A fresh record for each case, with two variables, so no case sees what another built.
    auto record = std::make_shared<record::Model>();
    record->variables.resize(2);
    record::GeneralConstraintItem good;
    good.name = "fine";
    // The good item is y1 = exp(x0); it comes first, so a throw on the second item shows that the
    // batch is refused as a whole.
    good.variable = 1;
    good.nodes = {I::make_operation(func_exp, -1), I::make_variable(0, 0)};
    // The bad item copies the good one, so its nodes and name are all that differ.
    record::GeneralConstraintItem bad = good;
    bad.name = "broken";
    bad.nodes = c.nodes;
    record->general_constraints = {good, bad};
    auto builder = std::make_shared<cpp_impl::ModelBuilder>(record);
    try {
      // A refused item throws velquora_exception whose text names that item, not the first one.
      cpp_impl::rebuild_general_constraints(*builder);
      // Reached only when the malformed tree was accepted.
      ADD_FAILURE() << "accepted";
    } catch (const velquora_exception& e) {
      EXPECT_STREQ(e.what(), "Не удалось прочитать ограничение broken\n");
    }
  }

  // Through a file: the model keeps its contents.
  const std::string lp = file_with("bad.lp",
                                   "Minimize\n obj: y\nSubject To\n r: x + y >= 1\n"
                                   "gencons\n g1 : y = NL : ( CONSTANT , 2 , -1 ) ( VARIABLE , x , 0 )\nEnd\n");
  // A constant with a child in the file must fail the read and leave the model's single variable
  // and its handle.
  ModelPtr model = new_model();
  auto kept = own(model->AddVariable(continuous, "kept", 0, 1, 0));
  model->Read(lp.c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_STREQ(model->GetErrorText(), "Не удалось прочитать ограничение g1\n");
  EXPECT_EQ(model->GetVariablesCount(), 1);
  EXPECT_STREQ(kept->GetName(), "kept");

  // An item without nodes is dropped without a word.
  auto record = std::make_shared<record::Model>();
  // One variable and one default general constraint item with an empty nodes list.
  record->variables.resize(1);
  record->general_constraints.resize(1);
  auto builder = std::make_shared<cpp_impl::ModelBuilder>(record);
  cpp_impl::rebuild_general_constraints(*builder);
  // The empty item gives no general constraint and no exception.
  EXPECT_TRUE(builder->general_constraints.empty());
}

// Write chooses a writer by extension, WriteMps and WriteLp force one; successes are told apart by
// the first word of the output.
TEST_F(ModelFilesTest, WritesByExtensionOrByFormat) {
  ModelPtr model = new_model();
  model->Read(file_with("small.lp", kSmallLp).c_str());
  ASSERT_EQ(model->GetErrorCode(), 0);
  // Each case gives a write call, a target and the word the written file must start with.
  struct Case {
    std::function<void(IModel&, const std::string&)> write;
    const char* file;
    const char* first_word;  // empty: the write fails with 118
  };
  const std::vector<Case> cases = {
      {[](IModel& m, const std::string& p) { m.Write(p.c_str(), ""); }, "out.ilp", "\\"},
      {[](IModel& m, const std::string& p) { m.Write(p.c_str(), nullptr); }, "out.MPS", "NAME"},
      {[](IModel& m, const std::string& p) { m.Write(p.c_str(), ""); }, "out.gz", ""},
      {[](IModel& m, const std::string& p) { m.WriteMps(p.c_str()); }, "out.txt", "NAME"},
      {[](IModel& m, const std::string& p) { m.WriteLp(p.c_str()); }, "out.mps", "\\"},
      {[](IModel& m, const std::string& p) { m.WriteLp(p.c_str()); }, "no/dir/out.lp", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    // A target inside the missing folder no/dir fails with the same entry as the refused
    // extension.
    const std::string target = path(c.file);
    c.write(*model, target);
    // An empty expected word marks a case that must fail with catalog entry 118 and the path.
    if (std::string(c.first_word).empty()) {
      EXPECT_EQ(model->GetErrorCode(), -1);
      EXPECT_EQ(model->GetErrorText(), catalog(118, target.c_str()));
      continue;
    }
    EXPECT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
    // rfind(word, 0) equals 0 only when the file starts with that word.
    EXPECT_EQ(read_text(target).rfind(c.first_word, 0), 0u);
  }
  // A null path fails with entry 118 and "null" in place of the path.
  model->Write(nullptr, "");
  EXPECT_EQ(model->GetErrorText(), catalog(118, "null"));
  // Only Write takes a mapping file: nothing else appears in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(scratch.path()), fs::directory_iterator()), 5);
}

// A crossed row would come back from an MPS file with other, satisfiable
// bounds; an LP file keeps it as two rows.
TEST_F(ModelFilesTest, CrossedRowBoundsFailAnMpsWrite) {
  // x lies on [0, 1]; the row's lower bound 1 lies above its upper bound 0.5.
  ModelPtr model = new_model();
  auto x = own(model->AddVariable(continuous, "x", 0, 1, 0));
  auto e = own(CreateLinearExpression());
  e->AddTerm(x.get(), 1);
  own(model->AddConstraintLinear2(e.get(), "crossed", 1, 0.5));
  // The earlier content shows that the failed MPS write never opened the target.
  const std::string target = file_with("kept.mps", "an earlier file\n");
  model->WriteMps(target.c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(model->GetErrorText(), catalog(118, target.c_str()));
  EXPECT_EQ(read_text(target), "an earlier file\n");
  // The same row is accepted by the LP writer.
  model->WriteLp(path("crossed.lp").c_str());
  EXPECT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();
}

// Columns a, b (and "r1", also a row's name), rows r1, r2, objective cost.
ModelPtr named_model(bool named_objective) {
  // Both rows share the one expression a + b: r1 needs it at least 1 and r2 at most 8.
  ModelPtr model = new_model();
  auto a = own(model->AddVariable(continuous, "a", 0, 5, 1));
  auto b = own(model->AddVariable(integer, "b", 0, 9, 2));
  auto r = own(model->AddVariable(continuous, "r1", 0, 1, 0));
  auto e = own(CreateLinearExpression());
  e->AddTerm(a.get(), 1);
  e->AddTerm(b.get(), 1);
  own(model->AddConstraintLinear1(e.get(), greater_equal, "r1", 1));
  own(model->AddConstraintLinear1(e.get(), less_equal, "r2", 8));
  // Only the version with a named objective gives the mapping an objective line.
  if (named_objective) own(model->GetObjective())->SetName("cost");
  return model;
}

// A Write with a mapping name puts neutral names in the model file, objective and c0, c1 for rows,
// x0, x1 for columns, and lists each model name with its neutral one.
TEST_F(ModelFilesTest, WritesNeutralNamesAndAMappingFile) {
  ModelPtr model = named_model(true);
  const std::string target = path("neutral.lp");
  const std::string mapping = path("names.map");
  model->Write(target.c_str(), mapping.c_str());
  ASSERT_EQ(model->GetErrorCode(), 0) << model->GetErrorText();

  // Objective and rows first, then columns; a row and a column of one name
  // each keep their line.
  EXPECT_EQ(read_text(mapping), "cost objective\nr1 c0\nr2 c1\na x0\nb x1\nr1 x2\n");
  const std::string lp = read_text(target);
  // " a " and " b " are searched with blanks, so letters inside other words do not count.
  for (const char* hidden : {"cost", "r1", "r2", " a ", " b "}) EXPECT_EQ(lp.find(hidden), std::string::npos) << hidden;
  EXPECT_STREQ(own(model->GetVariable(0))->GetName(), "a");  // the model keeps its names

  // The same file is read in both directions; each gives a map keyed by the side the direction
  // names.
  const auto to_neutral = cpp_impl::read_names_mapping(mapping, cpp_impl::kModelToNeutral);
  EXPECT_EQ(to_neutral.at("a"), "x0");
  EXPECT_EQ(to_neutral.at("r1"), "x2");  // a variable's look-up finds the column
  const auto to_model = cpp_impl::read_names_mapping(mapping, cpp_impl::kNeutralToModel);
  EXPECT_EQ(to_model.at("c0"), "r1");
  EXPECT_EQ(to_model.at("x1"), "b");
  EXPECT_EQ(to_model.at("objective"), "cost");

  // The file reads back under the neutral names.
  ModelPtr back = new_model();
  back->Read(target.c_str());
  ASSERT_EQ(back->GetErrorCode(), 0) << back->GetErrorText();
  // x1 stands for b, so it keeps b's integer type.
  EXPECT_EQ(own(back->GetVariableByName("x1"))->GetType(), integer);
  // c1 stands for r2; an error code of 0 shows the lookup found it.
  own(back->GetConstraintByName("c1"));
  EXPECT_EQ(back->GetErrorCode(), 0);
}

TEST_F(ModelFilesTest, MappingEdgeCases) {
  // An unnamed objective gives no line; unnamed rows use their default names.
  ModelPtr plain = new_model();
  // A null name leaves the variable and the row with default names, and those names go into the
  // mapping.
  auto x = own(plain->AddVariable(continuous, nullptr, 0, 1, 1));
  auto e = own(CreateLinearExpression());
  e->AddTerm(x.get(), 1);
  own(plain->AddConstraintLinear1(e.get(), less_equal, nullptr, 1));
  const std::string mapping = path("plain.map");
  plain->Write(path("plain.mps").c_str(), mapping.c_str());
  ASSERT_EQ(plain->GetErrorCode(), 0) << plain->GetErrorText();
  // The default names are read after the write, to build the expected mapping text.
  const std::string row_name = own(plain->GetConstraint(0))->GetName();
  const std::string column_name = own(plain->GetVariable(0))->GetName();
  EXPECT_EQ(read_text(mapping), row_name + " c0\n" + column_name + " x0\n");
  // The MPS file still names its objective, under the neutral name, though the mapping has no line
  // for it.
  EXPECT_NE(read_text(path("plain.mps")).find("objective"), std::string::npos);

  // A mapping file that cannot be written fails the write before the model
  // file is touched; so does a name that would break a line.
  ModelPtr model = named_model(false);
  // The mapping's folder does not exist, so the write fails with the mapping's path and never
  // creates the model file.
  const std::string target = path("never.lp");
  const std::string nowhere = path("no/such/dir/names.map");
  model->Write(target.c_str(), nowhere.c_str());
  EXPECT_EQ(model->GetErrorCode(), -1);
  EXPECT_EQ(model->GetErrorText(), catalog(118, nowhere.c_str()));
  EXPECT_FALSE(fs::exists(target));

  // A name with a line break in it cannot be written as one mapping line.
  own(model->AddVariable(continuous, "two\nlines", 0, 1, 0));
  const std::string refused = path("refused.map");
  model->Write(target.c_str(), refused.c_str());
  EXPECT_EQ(model->GetErrorText(), catalog(118, refused.c_str()));
  EXPECT_FALSE(fs::exists(target));
  EXPECT_FALSE(fs::exists(refused));

  // A model path the write refuses leaves the mapping file alone.
  model->Write(path("model.gz").c_str(), refused.c_str());
  EXPECT_EQ(model->GetErrorText(), catalog(118, path("model.gz").c_str()));
  EXPECT_FALSE(fs::exists(refused));
}

// ---- the chain over the public model sets -----------------------------------

// A model reduced to what both file formats keep, keyed by names. A row
// written as two one-sided rows of one name is joined again.
struct Canonical {
  // A row's two bounds start infinite, so a row seen twice keeps the intersection of its bounds.
  struct Row {
    double lower = -kInf;
    double upper = kInf;
    std::map<std::string, double> terms;
  };
  // sense and offset come straight from the objective; columns hold type, lower and upper bound by
  // name.
  int sense = 0;
  double offset = 0.0;
  std::map<std::string, std::tuple<int, double, double>> columns;
  // Objective coefficients by column name, with repeated terms summed and zero sums dropped.
  std::map<std::string, double> costs;
  std::map<std::string, Row> rows;
};

using Renames = std::map<std::string, std::string>;

// The names the files give the model's elements: a name a reader would
// misread is written changed.
Renames lp_names(const record::Model& model) {
  // The legal names are taken only from a record whose indexes pass this check.
  EXPECT_TRUE(cpp_impl::record_indexes_valid(model));
  std::vector<std::string> columns, rows;
  {
    // Taken before name_of runs: the names hold the holder's lock.
    const cpp_impl::LegalNames names(model);
    for (std::size_t i = 0; i < model.variables.size(); ++i) columns.emplace_back(names.column(i));
    for (std::size_t i = 0; i < model.constraints.size(); ++i) rows.emplace_back(names.row(i));
  }
  Renames out;
  // Maps each model name to the name the writers use; a row entry is stored after the column
  // entries, so it replaces a column of the same name.
  for (std::size_t i = 0; i < model.variables.size(); ++i) out[name_of(model.variables[i].name_id)] = columns[i];
  for (std::size_t i = 0; i < model.constraints.size(); ++i) {
    out[name_of(model.constraints[i].expression.name_id)] = rows[i];
  }
  return out;
}

// Without renames, or for a name not among them, the name stays as it is.
std::string renamed(const std::string& name, const Renames* renames) {
  if (renames == nullptr) return name;
  const auto found = renames->find(name);
  return found != renames->end() ? found->second : name;
}

// Terms of one column are added together: x with 2 and x with -2 sum to 0, and the zero is erased,
// so it compares equal to no term at all.
std::map<std::string, double> summed_terms(const std::vector<record::LinearTerm>& terms, const record::Model& model,
                                           const Renames* renames) {
  std::map<std::string, double> out;
  for (const record::LinearTerm& t : terms) {
    out[renamed(name_of(model.variables.at(static_cast<std::size_t>(t.index)).name_id), renames)] += t.coefficient;
  }
  for (auto it = out.begin(); it != out.end();) it = it->second == 0.0 ? out.erase(it) : std::next(it);
  return out;
}

// Reduces a record to Canonical, renaming by renames when given; the original model needs them,
// while models read back from files already carry the written names.
Canonical canonical(const record::Model& model, const Renames* renames = nullptr) {
  Canonical out;
  out.sense = model.sense;
  out.offset = model.objective.constant;
  for (const record::Variable& v : model.variables) {
    // An integer column on [0, 1] may come back binary.
    const int type = v.type == integer && v.lower == 0.0 && v.upper == 1.0 ? binary : v.type;
    out.columns[renamed(name_of(v.name_id), renames)] = {type, v.lower, v.upper};
  }
  out.costs = summed_terms(model.objective.linear, model, renames);
  for (const record::Constraint& c : model.constraints) {
    // The expression's constant moves into the bounds: constant 2 with lower bound 5 gives lower
    // 3.
    const double shift = c.expression.constant;
    // A second row of one name merges into the first: ">= 1" and "<= 4" give lower 1 and upper 4;
    // the terms are taken from the first piece only.
    auto [it, fresh] = out.rows.try_emplace(renamed(name_of(c.expression.name_id), renames));
    Canonical::Row& row = it->second;
    row.lower = std::max(row.lower, c.lower - shift);
    row.upper = std::min(row.upper, c.upper - shift);
    if (fresh) row.terms = summed_terms(c.expression.linear, model, renames);
  }
  return out;
}

// Equal values, infinities included, always pass; otherwise a loose check allows a relative gap of
// 1e-14, so 1 and 1 + 1e-15 pass.
bool close(double a, double b, bool exact) {
  if (a == b) return true;
  return !exact && std::fabs(a - b) <= 1e-14 * std::max(std::fabs(a), std::fabs(b));
}

// std::map keeps keys sorted, so walking both maps in step pairs equal keys; the first key that
// differs stops the comparison.
template <class Map>
void expect_same_numbers(const Map& a, const Map& b, bool exact, const char* what) {
  ASSERT_EQ(a.size(), b.size()) << what;
  for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
    ASSERT_EQ(i->first, j->first) << what;
    EXPECT_TRUE(close(i->second, j->second, exact))
        << what << " " << i->first << ": " << i->second << " vs " << j->second;
  }
}

// Columns are compared the same way as the number maps, with the type tuple element compared
// exactly.
void expect_same(const Canonical& a, const Canonical& b, bool exact) {
  EXPECT_EQ(a.sense, b.sense);
  EXPECT_TRUE(close(a.offset, b.offset, exact)) << a.offset << " vs " << b.offset;
  ASSERT_EQ(a.columns.size(), b.columns.size());
  for (auto i = a.columns.begin(), j = b.columns.begin(); i != a.columns.end(); ++i, ++j) {
    ASSERT_EQ(i->first, j->first);
    EXPECT_EQ(std::get<0>(i->second), std::get<0>(j->second)) << i->first;
    EXPECT_TRUE(close(std::get<1>(i->second), std::get<1>(j->second), exact)) << i->first;
    EXPECT_TRUE(close(std::get<2>(i->second), std::get<2>(j->second), exact)) << i->first;
  }
  expect_same_numbers(a.costs, b.costs, exact, "objective");
  ASSERT_EQ(a.rows.size(), b.rows.size());
  for (auto i = a.rows.begin(), j = b.rows.begin(); i != a.rows.end(); ++i, ++j) {
    ASSERT_EQ(i->first, j->first);
    EXPECT_TRUE(close(i->second.lower, j->second.lower, exact)) << i->first;
    EXPECT_TRUE(close(i->second.upper, j->second.upper, exact)) << i->first;
    expect_same_numbers(i->second.terms, j->second.terms, exact, i->first.c_str());
  }
}

// Sorted, so the chain visits the models in one fixed order on each run.
std::vector<fs::path> chain_files() {
  // Fixed-format files whose names hold blanks; the free-format reader does
  // not take them.
  const std::vector<std::string> fixed_format = {"blend.mps", "dfl001.mps", "forplan.mps", "gfrd-pnc.mps",
                                                 "sierra.mps"};
  std::vector<fs::path> files;
  for (const char* set : {"netlib", "miplib3"}) {
    for (const auto& entry : fs::directory_iterator(test::shared_data(set))) {
      const fs::path& file = entry.path();
      // Only .mps files enter the chain.
      if (file.extension() != ".mps") continue;
      if (std::find(fixed_format.begin(), fixed_format.end(), file.filename().string()) != fixed_format.end()) continue;
#ifdef __SANITIZE_ADDRESS__
      // The largest models take minutes under the sanitizer; the rest cover the same paths.
      if (fs::file_size(file) > 1500000) continue;
#endif
      files.push_back(file);
    }
  }
  std::sort(files.begin(), files.end());
  return files;
}

// For each public model, MPS then model, MPS then model, LP then model; each model read must match
// the first under the names the writers give.
TEST_F(ModelFilesTest, PublicModelsSurviveTheChainOfFormats) {
  VELQUORA_NEEDS_SHARED_DATA();
  const std::vector<fs::path> files = chain_files();
  // More than 50 files shows that both sets were found.
  ASSERT_GT(files.size(), 50u);
  const std::string mps = path("chain.mps");
  const std::string lp = path("chain.lp");
  for (const fs::path& file : files) {
    SCOPED_TRACE(file.filename().string());
    ModelPtr first = new_model();
    first->Read(file.c_str());
    ASSERT_EQ(first->GetErrorCode(), 0) << first->GetErrorText();
    // Both writers change the same names (those a reader would misread).
    const Renames legal = lp_names(record_of(*first));
    // The first model is compared under the writers' names, since the later models carry those
    // names.
    const Canonical original = canonical(record_of(*first), &legal);

    first->WriteMps(mps.c_str());
    ASSERT_EQ(first->GetErrorCode(), 0) << first->GetErrorText();
    ModelPtr second = new_model();
    second->ReadMps(mps.c_str());
    ASSERT_EQ(second->GetErrorCode(), 0) << second->GetErrorText();
    // MPS keeps every number exactly.
    expect_same(original, canonical(record_of(*second)), true);

    second->WriteLp(lp.c_str());
    ASSERT_EQ(second->GetErrorCode(), 0) << second->GetErrorText();
    ModelPtr third = new_model();
    third->ReadLp(lp.c_str());
    ASSERT_EQ(third->GetErrorCode(), 0) << third->GetErrorText();
    // After the LP file the numbers need only agree to 1e-14 relative.
    expect_same(original, canonical(record_of(*third)), false);
    // A failed ASSERT in expect_same stops the whole chain rather than flooding the log with one
    // message per model.
    if (HasFatalFailure()) return;
  }
}

}  // namespace
}  // namespace velquora::test

// The import/export object on its own: format choice, reads that keep the
// record held before on failure, writes that refuse records with positions
// they do not have, and the rename-and-write use of the obfuscator.

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "files/model_import_export.h"
#include "tests/support/name_text.h"
#include "tests/support/shared_data.h"
#include "velquora/names_holder.h"
#include "writer_test_support.h"

namespace velquora::cpp_impl {
namespace {

using writer_test::add_row;
using writer_test::add_variable;
using writer_test::CapturedLog;
using writer_test::kInf;
using writer_test::read_text;
using writer_test::temp_path;

// Path to the afiro model in the shared test data; the tests that read it first call
// VELQUORA_NEEDS_SHARED_DATA.
const std::string kAfiro = test::shared_data("netlib/afiro.mps");

// Deleter that hands the object back through its own Release instead of delete, so an IoPtr frees
// it on every way out of a test, including a failed ASSERT.
struct ReleaseIo {
  void operator()(IModelImportExport* io) const { io->Release(); }
};
using IoPtr = std::unique_ptr<IModelImportExport, ReleaseIo>;

// Wraps the created object at once so IoPtr owns it; callers still check the result against
// nullptr.
IoPtr make_io() { return IoPtr(create_model_import_export()); }

using test::name_of;

// Builds a general constraint named "g" from nodes in the given order; the default variable 1 is
// the second of the two columns in the refusal test's base model, so only the nodes decide those
// cases, while the bound-variable case passes 9 instead.
record::GeneralConstraintItem tree(std::vector<record::GenExprItem> nodes, int variable = 1) {
  record::GeneralConstraintItem item;
  item.name = "g";
  item.variable = variable;
  item.nodes = std::move(nodes);
  return item;
}

// Each case pairs a path and a format code with the expected result: with code 0 only the last
// extension of the file name counts, in any letter case, while codes 1 and 2 pick the format
// whatever the extension, and other codes, an empty path or a null path give by_extension.
TEST(ModelImportExportTest, ChoosesTheFormatByCodeOrByExtension) {
  struct Case {
    const char* path;
    char format;
    ModelFileFormat expected;
  };
  const Case cases[] = {
      {"m.mps", 0, mps_format},   {"m.Mps", 0, mps_format},      {"dir/M.MPS", 0, mps_format}, {"m.lp", 0, lp_format},
      {"m.ilp", 0, lp_format},    {"m.ILP", 0, lp_format},       {"m.txt", 0, by_extension},   {"m", 0, by_extension},
      {".mps", 0, by_extension},  {"m.mps.gz", 0, by_extension}, {"a.lp/m", 0, by_extension},  {"m.txt", 1, mps_format},
      {"m.txt", 2, lp_format},    {"m.mps", 3, by_extension},    {"m.mps", -1, by_extension},  {"", 1, by_extension},
      {nullptr, 2, by_extension},
  };
  for (const Case& c : cases) {
    // A null path is printed as "null" because building a std::string from a null pointer is
    // undefined.
    SCOPED_TRACE(std::string(c.path != nullptr ? c.path : "null") + " " + std::to_string(c.format));
    EXPECT_EQ(choose_model_file_format(c.path, c.format), c.expected);
  }
}

TEST(ModelImportExportTest, AFailedReadKeepsTheRecordHeldBefore) {
  VELQUORA_NEEDS_SHARED_DATA();
  IoPtr io = make_io();
  ASSERT_NE(io, nullptr);
  EXPECT_EQ(io->GetModel(), nullptr);
  ASSERT_TRUE(io->ReadModel(kAfiro.c_str(), 0, nullptr));
  record::Model* held = io->GetModel();
  ASSERT_NE(held, nullptr);
  // The record is named after the file's base name, not the path it was read from.
  EXPECT_EQ(held->name, "afiro.mps");
  EXPECT_EQ(held->variables.size(), 32u);

  // Three failed reads, of a missing file, of an MPS file in the wrong format and of an unknown
  // extension, must each leave GetModel returning the very same pointer; the captured log keeps
  // their messages out of the test output.
  CapturedLog log;
  EXPECT_FALSE(io->ReadModel("no/such/file.mps", 0, &log.options));
  EXPECT_FALSE(io->ReadModel(kAfiro.c_str(), 2, &log.options));  // an MPS file read as LP
  EXPECT_FALSE(io->ReadModel("model.txt", 0, &log.options));
  EXPECT_EQ(io->GetModel(), held);
}

TEST(ModelImportExportTest, RenamesThroughTheNamesHolderAndWritesTheRecordBack) {
  VELQUORA_NEEDS_SHARED_DATA();
  IoPtr io = make_io();
  ASSERT_TRUE(io->ReadModel(kAfiro.c_str(), 1, nullptr));
  // A reference into the record io holds, so the renaming below changes that record in place.
  record::Model& record = *io->GetModel();
  VelquoraNamesHolder& names = *get_names_holder();
  for (std::size_t i = 0; i < record.variables.size(); ++i) {
    record.variables[i].name_id = names.get_or_add_name("anon_col_" + std::to_string(i));
  }
  const std::string path = temp_path("renamed.lp");
  ASSERT_TRUE(io->WriteModel(record, path.c_str(), 0, nullptr));

  IoPtr again = make_io();
  ASSERT_TRUE(again->ReadModel(path.c_str(), 0, nullptr));
  const record::Model& back = *again->GetModel();
  std::set<std::string> written;
  std::set<std::string> read;
  for (const record::Variable& v : record.variables) written.insert(name_of(v.name_id));
  for (const record::Variable& v : back.variables) read.insert(name_of(v.name_id));
  EXPECT_EQ(read, written);
  // Confirms that the id from get_or_add_name reads back through name_of as the new text.
  EXPECT_EQ(written.count("anon_col_0"), 1u);
  EXPECT_EQ(back.constraints.size(), record.constraints.size());
  // Runs only when every ASSERT passed, since a failed ASSERT leaves the test early.
  std::remove(path.c_str());
}

TEST(ModelImportExportTest, WriteRefusesARecordWithPositionsItDoesNotHave) {
  // A valid model of two columns and one row; each case spoils its own fresh copy in one place
  // only.
  const auto base = [] {
    record::Model model;
    add_variable(model, "x");
    add_variable(model, "y");
    add_row(model, "r", -kInf, 1, {{0, 1.0}});
    return model;
  };
  struct Case {
    const char* what;
    void (*spoil)(record::Model&);
  };
  const Case cases[] = {
      {"objective term",
       [](record::Model& m) {
         m.objective.linear.push_back({2, 1.0});
       }},
      {"negative term",
       [](record::Model& m) {
         m.constraints[0].expression.linear.push_back({-1, 1.0});
       }},
      {"quadratic term",
       [](record::Model& m) {
         m.objective.quadratic.push_back({0, 5, 1.0});
       }},
      {"indicator", [](record::Model& m) { m.constraints[0].indicator_variable = 7; }},
      {"bound variable",
       [](record::Model& m) { m.general_constraints.push_back(tree({record::GenExprItem::make_variable(-1, 0)}, 9)); }},
      {"variable node",
       [](record::Model& m) {
         m.general_constraints.push_back(
             tree({record::GenExprItem::make_operation(9, -1), record::GenExprItem::make_variable(0, 4)}));
       }},
      {"second root",
       [](record::Model& m) {
         m.general_constraints.push_back(
             tree({record::GenExprItem::make_operation(3, -1), record::GenExprItem::make_variable(-1, 0)}));
       }},
      {"later parent",
       [](record::Model& m) {
         m.general_constraints.push_back(
             tree({record::GenExprItem::make_operation(3, -1), record::GenExprItem::make_variable(2, 0),
                   record::GenExprItem::make_variable(0, 0)}));
       }},
      {"node type",
       [](record::Model& m) { m.general_constraints.push_back(tree({record::GenExprItem::make_operation(19, -1)})); }},
      {"sos entry",
       [](record::Model& m) {
         m.sos.push_back({-1, 1, {{3, 1.0}}});
       }},
  };
  IoPtr io = make_io();
  const std::string path = temp_path("refused.lp");
  record::Model good = base();
  // The unspoiled model must write to this path first, so the refusals below come from the spoiled
  // parts and not from the path.
  ASSERT_TRUE(io->WriteModel(good, path.c_str(), 0, nullptr));
  std::remove(path.c_str());
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    record::Model model = base();
    c.spoil(model);
    EXPECT_FALSE(io->WriteModel(model, path.c_str(), 0, nullptr));
    // The file was removed above, so this shows a refusal happens before any file is created.
    EXPECT_FALSE(std::filesystem::exists(path));
  }
}

TEST(ModelImportExportTest, WriteFailsForPathsItCannotUse) {
  IoPtr io = make_io();
  record::Model model;
  add_variable(model, "x");
  CapturedLog log;
  EXPECT_FALSE(io->WriteModel(model, nullptr, 1, &log.options));
  EXPECT_FALSE(io->WriteModel(model, temp_path("m.gz").c_str(), 0, &log.options));
  EXPECT_FALSE(io->WriteModel(model, temp_path("m.mps").c_str(), 7, &log.options));
  EXPECT_TRUE(log.messages.empty());  // format refusals are silent
  // Only this failure, an unopenable directory, is expected to log, and its message must name the
  // path.
  EXPECT_FALSE(io->WriteModel(model, "/no/such/dir/m.mps", 0, &log.options));
  EXPECT_NE(log.all().find("/no/such/dir/m.mps"), std::string::npos);
}

}  // namespace
}  // namespace velquora::cpp_impl

// The model files of this library against other programs: files written here
// must solve to the known optimum in another solver, and files written by
// other programs must read back as the model of the original file. Each test
// skips when the program it needs is not installed.

#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "core/logger.h"
#include "files/lp/lp_reader.h"
#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "tests/files/external_program.h"
#include "tests/files/model_comparison.h"
#include "tests/support/scratch_folder.h"
#include "tests/support/shared_data.h"

namespace velquora::cpp_impl {
namespace {

namespace fs = std::filesystem;
using model_comparison::PeerDialect;

constexpr std::chrono::seconds kProgramLimit{120};

// Under the sanitizers everything runs several times slower: a few models
// that still cover ranges, bounds, free rows and integer markers.
#if defined(__SANITIZE_ADDRESS__)
const std::vector<std::string> kSolvedModels = {"afiro", "boeing1", "e226", "sc50a"};
const std::vector<std::string> kNetlibModels = {"afiro", "boeing1", "e226", "sierra"};
const std::vector<std::string> kMiplibModels = {"p0033", "flugpl", "bell5"};
#else
// The netlib models that clp solves in about a second or less.
const std::vector<std::string> kSolvedModels = {
    "adlittle", "afiro",    "agg",    "agg2",     "agg3",     "bandm",    "beaconfd", "blend",    "boeing1",  "boeing2",
    "bore3d",   "brandy",   "capri",  "czprob",   "degen2",   "e226",     "etamacro", "fffff800", "finnis",   "fit1d",
    "ganges",   "gfrd-pnc", "grow15", "grow22",   "grow7",    "israel",   "kb2",      "lotfi",    "modszk1",  "recipe",
    "sc105",    "sc205",    "sc50a",  "sc50b",    "scagr25",  "scagr7",   "scfxm1",   "scfxm2",   "scorpion", "scrs8",
    "scsd1",    "scsd6",    "scsd8",  "sctap1",   "sctap3",   "share1b",  "share2b",  "shell",    "ship04l",  "ship04s",
    "ship08l",  "sierra",   "stair",  "standata", "standgub", "standmps", "stocfor1", "tuff",     "vtpbase"};
// Every netlib and miplib3 model of up to about 1 MB.
// Without the shared folder: one case, skipped.
std::vector<std::string> models_up_to_1mb(const std::string& folder) {
  if (!test::shared_data_present()) return {test::kSharedDataAbsent};
  std::vector<std::string> names;
  for (const auto& entry : fs::directory_iterator(test::shared_data(folder))) {
    // forplan is fixed-format MPS with blanks inside names, which free MPS
    // cannot hold.
    if (entry.path().extension() == ".mps" && entry.file_size() <= 1100000 && entry.path().stem() != "forplan") {
      names.push_back(entry.path().stem());
    }
  }
  std::sort(names.begin(), names.end());
  return names;
}
const std::vector<std::string> kNetlibModels = models_up_to_1mb("netlib");
const std::vector<std::string> kMiplibModels = models_up_to_1mb("miplib3");
#endif

const VelquoraLogOptions kQuiet{};

std::shared_ptr<record::Model> read_model(const std::string& path) {
  if (fs::path(path).extension() == ".lp") {
    std::shared_ptr<record::Model> model;
    return read_lp_model_record(kQuiet, path, model) == lp_read_success ? model : nullptr;
  }
  return read_mps_file(path.c_str(), kQuiet);
}

// The published optimum of clp for a netlib file, from optimal.tsv.
double known_optimum(const std::string& model) {
  std::ifstream table(test::shared_data("netlib/optimal.tsv"));
  std::string line;
  std::getline(table, line);
  std::istringstream header(line);
  std::vector<std::string> columns;
  for (std::string column; std::getline(header, column, '\t');) columns.push_back(column);
  const auto wanted = std::find(columns.begin(), columns.end(), "clp_1.17.6_here") - columns.begin();
  while (std::getline(table, line)) {
    std::istringstream fields(line);
    std::vector<std::string> values;
    for (std::string value; std::getline(fields, value, '\t');) values.push_back(value);
    if (values.size() > static_cast<std::size_t>(wanted) && values[0] == model + ".mps") {
      return std::strtod(values[static_cast<std::size_t>(wanted)].c_str(), nullptr);
    }
  }
  return NAN;
}

// clp's optimal objective for the file, or NaN with the reason in `failure`.
double clp_optimum(const std::string& clp, const std::string& file, const test::ScratchFolder& folder,
                   std::string& failure) {
  const auto result =
      external_program::run(clp, {file, "-presolve", "off", "-dualS"}, folder.file("clp.out"), kProgramLimit);
  const std::string marker = "Optimal objective ";
  const std::size_t at = result.output.find(marker);
  if (result.exit_code != 0 || at == std::string::npos) {
    failure = "clp did not solve " + file + ":\n" + result.output.substr(0, 2000);
    return NAN;
  }
  return std::strtod(result.output.c_str() + at + marker.size(), nullptr);
}

class WrittenFilesSolve : public testing::TestWithParam<std::string> {};

TEST_P(WrittenFilesSolve, ToTheKnownOptimumInClp) {
  VELQUORA_NEEDS_SHARED_DATA();
  const std::string clp = external_program::find("clp");
  if (clp.empty()) GTEST_SKIP() << "clp is not installed (Debian package coinor-clp)";
  const test::ScratchFolder folder;
  const auto model = read_model(test::shared_data("netlib/" + GetParam() + ".mps"));
  ASSERT_NE(model, nullptr);
  const double expected = known_optimum(GetParam());
  ASSERT_FALSE(std::isnan(expected)) << "no clp optimum listed for " << GetParam();

  const std::string mps = folder.file(GetParam() + ".mps");
  const std::string lp = folder.file(GetParam() + ".lp");
  ASSERT_TRUE(write_mps_file(*model, mps.c_str(), kQuiet));
  ASSERT_EQ(write_lp_file(kQuiet, lp, *model), 0);
  // clp's LP import negates the objective constant ("min: x + 5" with x >= 1
  // solves to -4 there), so the LP file's optimum in clp moves by twice it.
  const double constant = model->objective.constant;
  for (const auto& [file, optimum_in_clp] : {std::pair{mps, expected}, std::pair{lp, expected - 2 * constant}}) {
    std::string failure;
    const double optimum = clp_optimum(clp, file, folder, failure);
    ASSERT_FALSE(std::isnan(optimum)) << failure;
    EXPECT_NEAR(optimum, optimum_in_clp, 1e-6 * std::fmax(1.0, std::fabs(optimum_in_clp))) << file;
  }
}

INSTANTIATE_TEST_SUITE_P(Netlib, WrittenFilesSolve, testing::ValuesIn(kSolvedModels),
                         [](const auto& info) { return model_comparison::test_name(info.param); });

// How another program writes a model file, and what its files do.
struct Peer {
  std::string label;
  std::string program;
  std::string extension;
  std::vector<std::string> (*arguments)(const std::string& in, const std::string& out);
  PeerDialect dialect;
};

PeerDialect glpk_lp_dialect() {
  PeerDialect dialect;
  dialect.drops_constant = true;
  dialect.row_prefix = "r_";
  // GLPK's own names for elements whose names are no LP names.
  dialect.column_prefixes = {"x_", "s_", "y_", "z_"};
  dialect.replacement_character = '~';
  dialect.first_position = 1;
  dialect.slack_column_prefix = "~r_";
  return dialect;
}

PeerDialect clp_mps_dialect() {
  PeerDialect dialect;
  dialect.relative_error = 1e-7;
  return dialect;
}

// cbc's LP writer: five decimals; when any name is no legal LP name, all of
// them become cons<i> and x<j>.
PeerDialect coin_lp_dialect() {
  PeerDialect dialect;
  dialect.absolute_error = 5e-6;  // five decimals
  dialect.drops_constant = true;
  dialect.row_prefix = "cons";
  dialect.column_prefixes = {"x"};
  dialect.first_position = 0;
  dialect.free_line_after_upper_bound = true;
  dialect.split_row_suffix = "_low";
  return dialect;
}

const std::vector<Peer>& peers() {
  static const std::vector<Peer> all = {
      {"glpsol_mps", "glpsol", ".mps",
       [](const std::string& in, const std::string& out) -> std::vector<std::string> {
         return {"--freemps", in, "--check", "--wfreemps", out};
       },
       PeerDialect{}},
      {"glpsol_lp", "glpsol", ".lp",
       [](const std::string& in, const std::string& out) -> std::vector<std::string> {
         return {"--freemps", in, "--check", "--wlp", out};
       },
       glpk_lp_dialect()},
      // clp keeps about eight digits and, being no MIP solver, drops the
      // integer markers: it writes the LP models only.
      {"clp_mps", "clp", ".mps",
       [](const std::string& in, const std::string& out) -> std::vector<std::string> {
         return {in, "-presolve", "off", "-export", out};
       },
       clp_mps_dialect()},
      {"cbc_lp", "cbc", ".lp",
       [](const std::string& in, const std::string& out) -> std::vector<std::string> {
         return {in, "-presolve", "off", "-export", out};
       },
       coin_lp_dialect()},
  };
  return all;
}

using PeerCase = std::tuple<std::string, std::string>;  // model file, peer label

class PeerWrittenFiles : public testing::TestWithParam<PeerCase> {};

TEST_P(PeerWrittenFiles, ReadAsTheOriginalModel) {
  VELQUORA_NEEDS_SHARED_DATA();
  const auto& [relative, label] = GetParam();
  const Peer& peer = *std::find_if(peers().begin(), peers().end(), [&](const Peer& p) { return p.label == label; });
  const std::string program = external_program::find(peer.program);
  if (program.empty()) GTEST_SKIP() << peer.program << " is not installed";
  const test::ScratchFolder folder;

  const std::string source = test::shared_data(relative);
  const auto original = read_model(source);
  ASSERT_NE(original, nullptr) << source;
  const std::string written = folder.file("peer" + peer.extension);
  auto run = external_program::run(program, peer.arguments(source, written), folder.file("peer.out"), kProgramLimit);
  // glpsol reads free MPS unless told otherwise, and some of the files are
  // fixed MPS with blank vector names.
  if (run.exit_code != 0 && peer.program == "glpsol") {
    auto arguments = peer.arguments(source, written);
    arguments[0] = "--mps";
    run = external_program::run(program, arguments, folder.file("peer.out"), kProgramLimit);
  }
  ASSERT_TRUE(run.exit_code == 0 && fs::exists(written)) << peer.program << " wrote nothing:\n" << run.output;
  const auto read_back = read_model(written);
  ASSERT_NE(read_back, nullptr) << "this library could not read " << peer.label << "'s file of " << relative;

  const auto expected = model_comparison::named_model(*original);
  auto actual = model_comparison::named_model(*read_back);
  model_comparison::undo_dialect(actual, expected, peer.dialect);
  const auto differences = model_comparison::differences(expected, actual, peer.dialect);
  std::string listed;
  for (const auto& line : differences) listed += "\n  " + line;
  EXPECT_TRUE(differences.empty()) << peer.label << " on " << relative << ":" << listed;
}

std::vector<PeerCase> peer_cases(const std::string& folder, const std::vector<std::string>& models) {
  std::vector<PeerCase> cases;
  for (const auto& model : models) {
    for (const auto& peer : peers()) {
      if (peer.label == "clp_mps" && folder == "miplib3") continue;
      // GLPK keeps names this library's LP format reads otherwise: '/' inside
      // names (greenbea, greenbeb: an operator here) and the row name "INf"
      // (danoint: the word for infinity here).
      if (peer.label == "glpsol_lp" && (model == "greenbea" || model == "greenbeb" || model == "danoint")) continue;
      cases.emplace_back(folder + "/" + model + ".mps", peer.label);
    }
  }
  return cases;
}

std::string peer_case_name(const testing::TestParamInfo<PeerCase>& info) {
  const std::string file = fs::path(std::get<0>(info.param)).stem();
  return model_comparison::test_name(file + "_" + std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Netlib, PeerWrittenFiles, testing::ValuesIn(peer_cases("netlib", kNetlibModels)),
                         peer_case_name);
INSTANTIATE_TEST_SUITE_P(Miplib3, PeerWrittenFiles, testing::ValuesIn(peer_cases("miplib3", kMiplibModels)),
                         peer_case_name);

}  // namespace
}  // namespace velquora::cpp_impl

// The speed users meet: every case runs in a fresh process (fork and exec of
// this program, or of fresh_process_coin_case for CoinUtils: each loads only
// the library it measures, nothing preloaded) pinned to one core, this
// library beside CoinUtils in the same run, cases interleaved, medians of
// the repeats. A cold figure is the child's whole life (start, the
// operation, exit) and its peak resident memory; the warm figure is the same
// operation run a second time in one process, timed inside it.
//
// Files: K = 1, 2, 4, 8 copies side by side of the largest netlib and MIPLIB
// models (each copy's names suffixed), and 8 copies of fit2d; each read and
// read+written as MPS and as LP (the LP text written by this library). The
// model build: 1,000,000 columns, 1,000,000 rows, 4,000,000 non-zeros, in
// bulk C calls and one element at a time, against CoinModel row by row.
//
//   build/bench/fresh_process_bench [--repeats 5] [--cpu 0] [--only TEXT]
//   build/bench/fresh_process_bench --case velquora OPERATION FILE [--warm]

#include <fcntl.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/logger.h"
#include "fresh_process_case.h"
#include "velquora/model_import_export.h"
#include "velquora/names_holder.h"
#include "velquora/velquora_c.h"

namespace {

namespace fs = std::filesystem;
using velquora::record::Model;
using Clock = std::chrono::steady_clock;

const velquora::cpp_impl::VelquoraLogOptions kQuiet{};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// ---------------------------------------------------------------- the cases

using namespace fresh_process;

void build_bulk() {
  VelquoraModel* model = Model_Create();
  auto* matrix = reinterpret_cast<VelquoraMatrixModel*>(model);
  std::vector<double> objective(kBuildColumns);
  for (int c = 0; c < kBuildColumns; ++c) objective[c] = build_objective(c);
  const double lower = 0.0, upper = 10.0;
  const int type = 0;
  MatrixModel_AddVariables(matrix, kBuildColumns, &lower, 1, &upper, 1, objective.data(), objective.size(), &type, 1);
  int columns[kBuildTerms];
  double values[kBuildTerms];
  for (int r = 0; r < kBuildRows; ++r) {
    build_row(r, columns, values);
    MatrixModel_AddConstraintLinearSparse(matrix, values, columns, kBuildTerms, 1, 100.0);
  }
  if (Model_GetConstraintsCount(model) != kBuildRows) std::abort();
  Model_Release(model);
}

void build_one_by_one() {
  VelquoraModel* model = Model_Create();
  std::vector<VelquoraVariable*> variables(kBuildColumns);
  for (int c = 0; c < kBuildColumns; ++c)
    variables[c] = Model_AddVariable(model, 0, nullptr, 0.0, 10.0, build_objective(c));
  for (int r = 0; r < kBuildRows; ++r) {
    VelquoraLinearExpression* row = LinearExpression_Create();
    for (int k = 0; k < kBuildTerms; ++k) LinearExpression_AddTerm(row, variables[build_column(r, k)], 1.0 + k);
    Constraint_Release(Model_AddConstraintLinear1(model, row, 1, nullptr, 100.0));
    LinearExpression_Release(row);
  }
  if (Model_GetConstraintsCount(model) != kBuildRows) std::abort();
  for (VelquoraVariable* variable : variables) Variable_Release(variable);
  Model_Release(model);
}

void velquora_read(const std::string& path, char format, const std::string& written) {
  velquora::IModelImportExport* files = velquora::create_model_import_export();
  if (!files->ReadModel(path.c_str(), format, &kQuiet)) std::abort();
  if (!written.empty() && !files->WriteModel(*files->GetModel(), written.c_str(), format, &kQuiet)) std::abort();
  files->Release();
}

// This library's cases; CoinUtils' run in fresh_process_coin_case.
int run_child(const std::string& operation, const std::string& file, bool warm) {
  const std::string written = written_path(operation);
  std::function<void()> run;
  if (operation == "build_bulk")
    run = build_bulk;
  else if (operation == "build_one_by_one")
    run = build_one_by_one;
  else
    run = [&] { velquora_read(file, operation.rfind("mps", 0) == 0 ? 1 : 2, written); };
  return run_case(run, warm, written);
}

// ---------------------------------------------------------------- the files

struct Source {
  const char* path;  // under the data folder
  const char* tag;   // suffix letter of its names
};

// K copies of the sources side by side: copy k of source s names every
// row and column "<name>_<tag><k>"; one objective for all.
bool write_copies(const std::vector<Source>& sources, int copies, const fs::path& data, const std::string& stem,
                  long& names) {
  VelquoraNamesHolder* holder = velquora::get_names_holder();
  velquora::IModelImportExport* files = velquora::create_model_import_export();
  Model joined;
  for (int k = 0; k < copies; ++k) {
    for (const Source& source : sources) {
      if (!files->ReadModel((data / source.path).string().c_str(), 1, &kQuiet)) return false;
      const Model& model = *files->GetModel();
      const std::string suffix = std::string("_") + source.tag + std::to_string(k);
      const auto rename = [&](std::int32_t id) {
        return holder->get_or_add_name(std::string(holder->get_name(id)) + suffix);
      };
      const auto offset = static_cast<std::int32_t>(joined.variables.size());
      for (velquora::record::Variable variable : model.variables) {
        variable.name_id = rename(variable.name_id);
        joined.variables.push_back(variable);
      }
      for (velquora::record::Constraint row : model.constraints) {
        row.expression.name_id = rename(row.expression.name_id);
        for (auto& term : row.expression.linear) term.index += offset;
        joined.constraints.push_back(std::move(row));
      }
      for (auto term : model.objective.linear) {
        term.index += offset;
        joined.objective.linear.push_back(term);
      }
      if (joined.objective.name_id == -1) joined.objective.name_id = model.objective.name_id;
    }
  }
  names = static_cast<long>(joined.variables.size() + joined.constraints.size());
  const bool written = files->WriteModel(joined, (stem + ".mps").c_str(), 1, &kQuiet) &&
                       files->WriteModel(joined, (stem + ".lp").c_str(), 2, &kQuiet);
  files->Release();
  return written;
}

struct File {
  std::string label;
  std::string stem;  // the MPS and LP texts are stem.mps and stem.lp
  long names = 0;
  int copies = 0;
};

// Written in a child, so that this process stays small and holds no names.
std::vector<File> prepare_files(const fs::path& data, const fs::path& scratch) {
  const std::vector<Source> mix = {{"netlib/maros-r7.mps", "a"}, {"miplib3/air04.mps", "b"}};
  const std::vector<Source> fit2d = {{"netlib/fit2d.mps", "a"}};
  std::vector<File> files;
  for (int k : {1, 2, 4, 8}) files.push_back({"maros-r7+air04 x" + std::to_string(k), "", 0, k});
  files.push_back({"fit2d x8", "", 0, 8});
  fs::create_directories(scratch);
  for (std::size_t i = 0; i < files.size(); ++i) {
    File& file = files[i];
    file.stem = (scratch / ("file" + std::to_string(i))).string();
    int channel[2];
    if (pipe(channel) != 0) return {};
    const pid_t child = fork();
    if (child == 0) {
      long names = 0;
      const bool done = write_copies(i + 1 < files.size() ? mix : fit2d, file.copies, data, file.stem, names);
      if (write(channel[1], &names, sizeof names) != sizeof names || !done) _exit(1);
      _exit(0);
    }
    close(channel[1]);
    int status = 0;
    if (read(channel[0], &file.names, sizeof file.names) != sizeof file.names) file.names = 0;
    close(channel[0]);
    waitpid(child, &status, 0);
    if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      std::fprintf(stderr, "cannot write %s from %s\n", file.label.c_str(), data.c_str());
      return {};
    }
  }
  return files;
}

// ---------------------------------------------------------------- the parent

struct Run {
  double seconds = 0.0;
  double cpu_seconds = 0.0;  // user and system: on a busy machine the steadier figure
  double peak_mib = 0.0;
};

// One case in a fresh process on the given core: its whole life as the
// parent sees it, its peak memory, and for a warm run the child's own time.
bool run_fresh(const std::vector<std::string>& arguments, int cpu, bool warm, Run& run) {
  int channel[2];
  if (pipe(channel) != 0) return false;
  const auto start = Clock::now();
  const pid_t child = fork();
  if (child == 0) {
    cpu_set_t one;
    CPU_ZERO(&one);
    CPU_SET(cpu, &one);
    sched_setaffinity(0, sizeof one, &one);
    dup2(channel[1], kReportDescriptor);
    // CoinMpsIO prints some notes whatever its log level.
    const int quiet = open("/dev/null", O_WRONLY);
    if (quiet >= 0) dup2(quiet, STDOUT_FILENO);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    if (warm) argv.push_back(const_cast<char*>("--warm"));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(channel[1]);
  char text[64] = {};
  const ssize_t got = read(channel[0], text, sizeof text - 1);
  close(channel[0]);
  int status = 0;
  rusage usage{};
  wait4(child, &status, 0, &usage);
  run.seconds = seconds_since(start);
  const auto to_seconds = [](const timeval& t) { return static_cast<double>(t.tv_sec) + t.tv_usec / 1e6; };
  run.cpu_seconds = to_seconds(usage.ru_utime) + to_seconds(usage.ru_stime);
  run.peak_mib = static_cast<double>(usage.ru_maxrss) / 1024.0;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) return false;
  if (warm) run.seconds = got > 0 ? std::atof(text) : 0.0;
  return !warm || got > 0;
}

double median(std::vector<double> values) {
  if (values.empty()) return 0.0;
  std::sort(values.begin(), values.end());
  const std::size_t middle = values.size() / 2;
  return values.size() % 2 == 1 ? values[middle] : (values[middle - 1] + values[middle]) / 2.0;
}

struct Case {
  std::string label;  // what the row of the table shows
  std::string operation;
  std::string file;  // the path, empty for a build
  long names = 0;
  int copies = 0;
};

struct Figures {
  std::vector<double> cold, cpu, peak, warm;
};

const char* const kLibraries[] = {"velquora", "coinutils"};

int run_parent(int repeats, int cpu, const std::string& only) {
  const fs::path data = fs::path(VELQUORA_SHARED_DATA);
  if (!fs::exists(data / "netlib/maros-r7.mps")) {
    std::fprintf(stderr, "no models under %s: nothing to measure\n", data.c_str());
    return 1;
  }
  const fs::path scratch = fs::temp_directory_path() / ("velquora_fresh_" + std::to_string(getpid()));
  std::vector<Case> cases;
  for (const File& file : prepare_files(data, scratch))
    for (const char* operation : {"mps_read", "mps_read_write", "lp_read", "lp_read_write"})
      cases.push_back(
          {file.label, operation, file.stem + (operation[0] == 'm' ? ".mps" : ".lp"), file.names, file.copies});
  cases.push_back({"1M x 1M, 4M non-zeros", "build_bulk", "", 0, 0});
  cases.push_back({"1M x 1M, 4M non-zeros", "build_one_by_one", "", 0, 0});
  cases.erase(
      std::remove_if(cases.begin(), cases.end(),
                     [&](const Case& c) { return (c.label + " " + c.operation).find(only) == std::string::npos; }),
      cases.end());

  // (case, library) -> figures; repeats outermost, so that a disturbance
  // spreads over every case instead of spoiling one.
  std::map<std::pair<std::size_t, std::string>, Figures> figures;
  // Each library's cases run in a program that loads that library alone.
  const fs::path self = fs::read_symlink("/proc/self/exe");
  const std::map<std::string, std::string> program = {
      {"velquora", self.string()}, {"coinutils", (self.parent_path() / "fresh_process_coin_case").string()}};
  if (!fs::exists(program.at("coinutils")))
    std::fprintf(stderr, "no %s: CoinUtils' column stays empty\n", program.at("coinutils").c_str());
  for (int repeat = 0; repeat < repeats; ++repeat) {
    std::fprintf(stderr, "round %d of %d\n", repeat + 1, repeats);
    for (std::size_t i = 0; i < cases.size(); ++i) {
      for (const char* library : kLibraries) {
        // CoinModel has one build, row by row: it stands beside both of ours.
        if (std::strcmp(library, "coinutils") == 0 && cases[i].operation == "build_one_by_one") continue;
        const std::vector<std::string> arguments = {program.at(library), "--case", library, cases[i].operation,
                                                    cases[i].file};
        Run cold, warm;
        if (!run_fresh(arguments, cpu, false, cold) || !run_fresh(arguments, cpu, true, warm)) continue;
        Figures& f = figures[{i, library}];
        f.cold.push_back(cold.seconds);
        f.cpu.push_back(cold.cpu_seconds);
        f.peak.push_back(cold.peak_mib);
        f.warm.push_back(warm.seconds);
      }
    }
  }
  std::error_code ignored;
  fs::remove_all(scratch, ignored);

  const auto figure = [&](std::size_t i, const char* library, std::vector<double> Figures::*field) {
    const auto found = figures.find({i, library});
    return found == figures.end() ? std::nan("") : median(found->second.*field);
  };
  std::printf(
      "\nFresh process, one core (cpu %d), medians of %d; time in s, peak in MiB; ratio = CoinUtils / "
      "library (above 1: the library is faster)\n\n",
      cpu, repeats);
  std::printf(
      "| case | operation | library | MiB | CoinUtils | MiB | ratio | processor ratio | memory ratio | warm library "
      "| warm CoinUtils | warm ratio |\n|---|---|---|---|---|---|---|---|---|---|---|---|\n");
  const auto build = [&](const char* operation) {
    for (std::size_t i = 0; i < cases.size(); ++i)
      if (cases[i].operation == operation) return i;
    return cases.size();
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    const std::size_t coin = cases[i].operation == "build_one_by_one" ? build("build_bulk") : i;
    const double own = figure(i, "velquora", &Figures::cold), peer = figure(coin, "coinutils", &Figures::cold);
    const double own_cpu = figure(i, "velquora", &Figures::cpu), peer_cpu = figure(coin, "coinutils", &Figures::cpu);
    const double own_mib = figure(i, "velquora", &Figures::peak), peer_mib = figure(coin, "coinutils", &Figures::peak);
    const double own_warm = figure(i, "velquora", &Figures::warm),
                 peer_warm = figure(coin, "coinutils", &Figures::warm);
    std::printf("| %s | %s | %.3f | %.0f | %.3f | %.0f | %.2f | %.2f | %.2f | %.3f | %.3f | %.2f |\n",
                cases[i].label.c_str(), cases[i].operation.c_str(), own, own_mib, peer, peer_mib, peer / own,
                peer_cpu / own_cpu, own_mib / peer_mib, own_warm, peer_warm, peer_warm / own_warm);
  }
  // One figure per file operation over every file: the geometric mean of the ratios.
  std::printf("\nGeometric mean of the ratios over the files (time, processor time)\n\n");
  for (const char* operation : {"mps_read", "mps_read_write", "lp_read", "lp_read_write"}) {
    double log_sum = 0.0, cpu_log_sum = 0.0;
    int count = 0;
    for (std::size_t i = 0; i < cases.size(); ++i) {
      if (cases[i].operation != operation) continue;
      log_sum += std::log(figure(i, "coinutils", &Figures::cold) / figure(i, "velquora", &Figures::cold));
      cpu_log_sum += std::log(figure(i, "coinutils", &Figures::cpu) / figure(i, "velquora", &Figures::cpu));
      ++count;
    }
    if (count > 0)
      std::printf("- %s: %.2f, %.2f\n", operation, std::exp(log_sum / count), std::exp(cpu_log_sum / count));
  }
  // Linear in names: the MPS read's time per name, K copies against one.
  double base = 0.0;
  std::printf(
      "\nMPS read, library, time per name (fresh process)\n\n| file | names | ns per name | to K = 1 |\n"
      "|---|---|---|---|\n");
  for (std::size_t i = 0; i < cases.size(); ++i) {
    if (cases[i].operation != "mps_read" || cases[i].label.rfind("maros", 0) != 0) continue;
    const double per_name = figure(i, "velquora", &Figures::cold) / static_cast<double>(cases[i].names) * 1e9;
    if (cases[i].copies == 1) base = per_name;
    std::printf("| %s | %ld | %.0f | %.2f |\n", cases[i].label.c_str(), cases[i].names, per_name,
                base > 0.0 ? per_name / base : std::nan(""));
  }
  for (const char* operation : {"build_bulk", "build_one_by_one"}) {
    const std::size_t i = build(operation);
    if (i == cases.size()) continue;
    std::printf("\n%s: first build in a fresh process %.3f s, repeated in the process %.3f s (%.2f times)", operation,
                figure(i, "velquora", &Figures::cold), figure(i, "velquora", &Figures::warm),
                figure(i, "velquora", &Figures::cold) / figure(i, "velquora", &Figures::warm));
  }
  std::printf("\n");
  return 0;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() >= 4 && arguments[0] == "--case" && arguments[1] == "velquora")
    return run_child(arguments[2], arguments[3], arguments.size() > 4 && arguments[4] == "--warm");
  int repeats = 5, cpu = 0;
  std::string only;
  for (std::size_t i = 0; i + 1 < arguments.size(); i += 2) {
    if (arguments[i] == "--repeats")
      repeats = std::max(1, std::atoi(arguments[i + 1].c_str()));
    else if (arguments[i] == "--cpu")
      cpu = std::atoi(arguments[i + 1].c_str());
    else if (arguments[i] == "--only")
      only = arguments[i + 1];
    else
      return std::fprintf(stderr, "unknown option %s\n", arguments[i].c_str()), 2;
  }
  return run_parent(repeats, cpu, only);
}

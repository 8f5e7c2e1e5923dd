// Reading and writing model files, this library against CoinUtils
// (CoinMpsIO, CoinLpIO) on the same files: public models and a generated
// model of about a million non-zeros. Each case reports MB/s of file text and
// the peak memory one operation adds (measured once in a forked child); the
// table at the end gives both for every file with the ratio to CoinUtils.
//
//   build/bench/file_io_bench [--benchmark_filter=...]

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/logger.h"
#include "files/lp/lp_reader.h"
#include "files/lp/lp_writer.h"
#include "files/mps/mps_reader.h"
#include "files/mps/mps_writer.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

#if __has_include(<coin/CoinMpsIO.hpp>)
#include <coin/CoinLpIO.hpp>
#include <coin/CoinMessageHandler.hpp>
#include <coin/CoinMpsIO.hpp>
#define VELQUORA_BENCH_HAS_COIN 1
#endif

namespace {

namespace fs = std::filesystem;
using velquora::cpp_impl::VelquoraLogOptions;
using velquora::record::Model;

const VelquoraLogOptions kQuiet{};
const fs::path kScratch = fs::temp_directory_path() / ("velquora_file_io_bench_" + std::to_string(getpid()));

std::string scratch(const std::string& name) {
  fs::create_directories(kScratch);
  return (kScratch / name).string();
}

// 100,000 rows of 10 terms over 200,000 columns (a tenth of them integer,
// a third with an upper bound), each row's columns spread over the model.
std::shared_ptr<Model> generated_model() {
  auto model = std::make_shared<Model>();
  auto* names = velquora::get_names_holder();
  std::mt19937 random(7);
  std::uniform_real_distribution<double> coefficient(-10.0, 10.0);
  constexpr int kColumns = 200000, kRows = 100000, kPerRow = 10;
  for (int c = 0; c < kColumns; ++c) {
    velquora::record::Variable variable;
    variable.type = c % 10 == 0 ? 2 : 0;
    if (c % 3 == 0) variable.upper = 1.0 + c % 50;
    variable.name_id = names->get_or_add_name("x" + std::to_string(c));
    model->variables.push_back(variable);
    if (c % 2 == 0) model->objective.linear.push_back({c, coefficient(random)});
  }
  for (int r = 0; r < kRows; ++r) {
    velquora::record::Constraint row;
    if (r % 2 == 0)
      row.lower = coefficient(random);
    else
      row.upper = 50.0 + coefficient(random);
    row.expression.name_id = names->get_or_add_name("c" + std::to_string(r));
    // Distinct columns in a row: CoinLpIO refuses repeats.
    for (int k = 0; k < kPerRow; ++k)
      row.expression.linear.push_back({(r * 7 + k * 19997) % kColumns, coefficient(random)});
    model->constraints.push_back(std::move(row));
  }
  return model;
}

struct Subject {
  std::string label;
  std::string mps;  // a model file of each kind, the LP one written here
  std::string lp;
};

// The files every case runs on; LP versions of the MPS models are written
// once by this library.
const std::vector<Subject>& subjects() {
  static const std::vector<Subject> all = [] {
    std::vector<Subject> list;
    const std::string data = VELQUORA_SHARED_DATA;
    const std::vector<std::pair<std::string, std::string>> models = {
        {"generated_1M_nz", ""},
        {"netlib/maros-r7", data + "/netlib/maros-r7.mps"},
        {"netlib/fit2d", data + "/netlib/fit2d.mps"},
        {"netlib/pilot87", data + "/netlib/pilot87.mps"},
        {"miplib3/air04", data + "/miplib3/air04.mps"},
        {"miplib3/mitre", data + "/miplib3/mitre.mps"},
    };
    for (const auto& [label, source] : models) {
      std::shared_ptr<Model> model =
          source.empty() ? generated_model() : velquora::cpp_impl::read_mps_file(source.c_str(), kQuiet);
      if (!model) continue;
      const std::string stem = scratch(label.substr(label.find('/') + 1));
      Subject subject{label, source.empty() ? stem + ".mps" : source, stem + ".lp"};
      if (source.empty()) velquora::cpp_impl::write_mps_file(*model, subject.mps.c_str(), kQuiet);
      velquora::cpp_impl::write_lp_file(kQuiet, subject.lp, *model);
      list.push_back(subject);
    }
    return list;
  }();
  return all;
}

long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return 0;
}

// Peak resident memory, in MiB, that one run of `operation` adds: measured
// in a child so that nothing of earlier runs counts.
double peak_mib(const std::function<void()>& operation) {
  int channel[2];
  if (pipe(channel) != 0) return -1.0;
  const pid_t child = fork();
  if (child == 0) {
    close(channel[0]);
    // Free heap pages go back to the system and the high-water mark restarts
    // from here, so what the operation touches counts in full.
    malloc_trim(0);
    { std::ofstream("/proc/self/clear_refs") << "5"; }
    const long before = status_kib("VmRSS:");
    operation();
    const long added = status_kib("VmHWM:") - before;
    if (write(channel[1], &added, sizeof added) != sizeof added) _exit(1);
    _exit(0);
  }
  close(channel[1]);
  long added = -1024;
  if (read(channel[0], &added, sizeof added) != sizeof added) added = -1024;
  close(channel[0]);
  waitpid(child, nullptr, 0);
  return static_cast<double>(added) / 1024.0;
}

struct Figures {
  double mb_per_s = 0.0;
  double seconds = 0.0;  // per operation
  double peak_mib = 0.0;
};
// (file, operation) -> (library -> figures), for the closing table. Speed
// ratios compare times per operation: the two writers' texts differ in size.
std::map<std::pair<std::string, std::string>, std::map<std::string, Figures>> results;

// One case: `prepare` runs once outside the timing (loading what a writer
// writes); `operation` is timed; `bytes` is the size of the file text.
void run_case(benchmark::State& state, const std::string& file, const std::string& operation,
              const std::string& library, const std::function<void()>& run, const std::function<long()>& bytes) {
  // Cases run one after another in one process: free heap pages left by an
  // earlier case (CoinLpIO's read of the generated model peaks at 145 MiB)
  // go back to the system, so that no case inherits another's heap.
  malloc_trim(0);
  const double peak = peak_mib(run);
  // One untimed run: the fork left this process's pages copy-on-write, and
  // the first writes to each would otherwise be timed.
  run();
  double seconds = 0.0;
  for (auto _ : state) {
    const auto start = std::chrono::steady_clock::now();
    run();
    seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  }
  const double size = static_cast<double>(bytes());
  state.SetBytesProcessed(static_cast<int64_t>(size) * state.iterations());
  state.counters["peak_MiB"] = peak;
  const double per_run = seconds / static_cast<double>(state.iterations());
  results[{file, operation}][library] = {size / per_run / 1e6, per_run, peak};
}

void register_cases() {
  for (const Subject& subject : subjects()) {
    const std::string mps = subject.mps, lp = subject.lp, label = subject.label;
    auto size_of = [](std::string path) { return [path] { return static_cast<long>(fs::file_size(path)); }; };
    auto add = [&](const std::string& operation, const std::string& library, std::function<void()> run,
                   std::function<long()> bytes) {
      benchmark::RegisterBenchmark(
          (operation + "/" + library + "/" + label).c_str(),
          [=](benchmark::State& state) { run_case(state, label, operation, library, run, bytes); })
          ->Unit(benchmark::kMillisecond)
          ->MinTime(1.0);
    };
    const std::string mps_out = scratch("out.mps"), lp_out = scratch("out.lp");

    add(
        "mps_read", "velquora",
        [mps] { benchmark::DoNotOptimize(velquora::cpp_impl::read_mps_file(mps.c_str(), kQuiet)); }, size_of(mps));
    add(
        "lp_read", "velquora",
        [lp] {
          std::shared_ptr<Model> model;
          benchmark::DoNotOptimize(velquora::cpp_impl::read_lp_model_record(kQuiet, lp, model));
        },
        size_of(lp));
    auto model = std::shared_ptr<Model>(velquora::cpp_impl::read_mps_file(mps.c_str(), kQuiet));
    add(
        "mps_write", "velquora",
        [model, mps_out] { velquora::cpp_impl::write_mps_file(*model, mps_out.c_str(), kQuiet); }, size_of(mps_out));
    add(
        "lp_write", "velquora", [model, lp_out] { velquora::cpp_impl::write_lp_file(kQuiet, lp_out, *model); },
        size_of(lp_out));

#ifdef VELQUORA_BENCH_HAS_COIN
    const std::string coin_mps_out = scratch("coin_out.mps"), coin_lp_out = scratch("coin_out.lp");
    add(
        "mps_read", "coinutils",
        [mps] {
          CoinMpsIO reader;
          reader.messageHandler()->setLogLevel(0);
          benchmark::DoNotOptimize(reader.readMps(mps.c_str(), ""));
        },
        size_of(mps));
    add(
        "lp_read", "coinutils",
        [lp] {
          CoinLpIO reader;
          reader.messageHandler()->setLogLevel(0);
          reader.readLp(lp.c_str());
          benchmark::DoNotOptimize(reader.getNumElements());
        },
        size_of(lp));
    auto coin_mps = std::make_shared<CoinMpsIO>();
    coin_mps->messageHandler()->setLogLevel(0);
    coin_mps->readMps(mps.c_str(), "");
    // Extra accuracy: the default keeps about eight digits, this library 17.
    add(
        "mps_write", "coinutils", [coin_mps, coin_mps_out] { coin_mps->writeMps(coin_mps_out.c_str(), 0, 1); },
        size_of(coin_mps_out));
    auto coin_lp = std::make_shared<CoinLpIO>();
    coin_lp->messageHandler()->setLogLevel(0);
    coin_lp->readLp(lp.c_str());
    add(
        "lp_write", "coinutils", [coin_lp, coin_lp_out] { coin_lp->writeLp(coin_lp_out.c_str()); },
        size_of(coin_lp_out));
#endif
  }
}

void print_table() {
  std::printf("\n%-18s %-9s %10s %10s %10s %10s %8s %8s\n", "file", "operation", "MB/s", "coin MB/s", "peak MiB",
              "coin MiB", "speed x", "memory x");
  for (const auto& [key, libraries] : results) {
    const auto own = libraries.find("velquora");
    const auto coin = libraries.find("coinutils");
    if (own == libraries.end()) continue;
    const bool both = coin != libraries.end();
    std::printf("%-18s %-9s %10.1f %10.1f %10.1f %10.1f %8.2f %8.2f\n", key.first.c_str(), key.second.c_str(),
                own->second.mb_per_s, both ? coin->second.mb_per_s : 0.0, own->second.peak_mib,
                both ? coin->second.peak_mib : 0.0, both ? coin->second.seconds / own->second.seconds : 0.0,
                both && coin->second.peak_mib > 0 ? own->second.peak_mib / coin->second.peak_mib : 0.0);
  }
}

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
  register_cases();
  benchmark::RunSpecifiedBenchmarks();
  print_table();
  std::error_code ignored;
  fs::remove_all(kScratch, ignored);
  return 0;
}

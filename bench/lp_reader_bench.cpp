// LP reading speed in MB/s: a generated file of about 50 MB and real files,
// with CoinUtils' LP reader on the same files as the baseline.

#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>

#include "files/lp_reader.h"

#if __has_include(<coin/CoinLpIO.hpp>)
#include <coin/CoinLpIO.hpp>
// Defined only when the CoinUtils LP header can be included; read_with_coin and the coinlpio
// registrations exist only under it.
#define VELQUORA_HAVE_COIN_LP 1
#endif

namespace {

namespace fs = std::filesystem;
using velquora::Model;
using velquora::cpp_impl::VelquoraLogOptions;

// A MIP of 200,000 columns and 100,000 rows of 25 terms, with bounds and
// integer columns, written once per run.
const std::string& generated_file() {
  // The lambda runs once, on the first call, as a static initializer; later calls return the same
  // path without writing the file again, and seed 7 makes every run write the same text.
  static const std::string path = [] {
    const std::string file = (fs::temp_directory_path() / "velquora_lp_reader_bench.lp").string();
    std::ofstream out(file);
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coefficient(-10.0, 10.0);
    char number[32];
    out << "\\ generated\nMinimize\n obj:";
    // Objective terms go on every seventh column (0, 7, 14, ...), and a line break follows each j
    // that is a multiple of 140, which is every twentieth term.
    for (int j = 0; j < 200000; j += 7) {
      std::snprintf(number, sizeof number, " + %.6g x%d", coefficient(random), j);
      out << number << (j % 140 == 0 ? "\n" : "");
    }
    out << "\nSubject To\n";
    for (int i = 0; i < 100000; ++i) {
      out << " c" << i << ":";
      // Within a row the columns differ by multiples of 8009, at most 24 × 8009 = 192,216, which
      // is below 200,000, so the modulus never maps two k to one column; row 0 uses x0, x8009,
      // x16018 and so on.
      for (int k = 0; k < 25; ++k) {
        // Distinct columns in a row: CoinLpIO refuses duplicates.
        std::snprintf(number, sizeof number, " %+.6g x%d", coefficient(random), (i * 7919 + k * 8009) % 200000);
        out << number;
      }
      // The right-hand side is 50 plus a coefficient in (-10, 10), so it lies between 40 and 60.
      std::snprintf(number, sizeof number, " <= %.6g\n", 50.0 + coefficient(random));
      out << number;
    }
    out << "Bounds\n";
    // Every third column gets an upper bound of j % 17 + 1; for example x3 gets 0 <= x3 <= 4.
    for (int j = 0; j < 200000; j += 3) out << " 0 <= x" << j << " <= " << (j % 17 + 1) << "\n";
    out << "Generals\n";
    // Every eleventh column is declared integer.
    for (int j = 0; j < 200000; j += 11) out << " x" << j << "\n";
    out << "End\n";
    return file;
  }();
  return path;
}

// Joins the shared data directory from the build-time macro with the lp subfolder and the given
// relative path.
std::string shared_file(const char* relative) { return std::string(VELQUORA_SHARED_DATA) + "/lp/" + relative; }

void read_with_velquora(benchmark::State& state, const std::string& path) {
  const VelquoraLogOptions quiet;
  for (auto _ : state) {
    std::shared_ptr<Model> model;
    // A nonzero return code marks the benchmark as failed with an error.
    if (velquora::cpp_impl::read_lp_model_record(quiet, path, model) != 0) state.SkipWithError("read failed");
    benchmark::DoNotOptimize(model);
  }
  // Throughput is iterations times the file size, so the report reads as bytes of LP text per
  // second.
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}

#ifdef VELQUORA_HAVE_COIN_LP
void read_with_coin(benchmark::State& state, const std::string& path) {
  for (auto _ : state) {
    CoinLpIO reader;
    reader.setInfinity(1e30);
    try {
      reader.readLp(path.c_str());
    } catch (const CoinError&) {
      // A file the baseline rejects stops the loop at once instead of timing a thrown error on
      // every iteration.
      state.SkipWithError("CoinLpIO refused the file");
      break;
    }
    // Using the element count keeps the read from being optimized away.
    benchmark::DoNotOptimize(reader.getNumElements());
  }
  state.SetBytesProcessed(state.iterations() * static_cast<int64_t>(fs::file_size(path)));
}
#endif

void register_file(const std::string& label, const std::string& path) {
  // The path is captured by value, and the text "generated" is a marker swapped for
  // generated_file() inside the run, so the 50 MB file is written only when that benchmark runs,
  // not at registration.
  benchmark::RegisterBenchmark(("velquora/" + label).c_str(), [path](benchmark::State& state) {
    read_with_velquora(state, path == "generated" ? generated_file() : path);
  })->Unit(benchmark::kMillisecond);
#ifdef VELQUORA_HAVE_COIN_LP
  benchmark::RegisterBenchmark(("coinlpio/" + label).c_str(), [path](benchmark::State& state) {
    read_with_coin(state, path == "generated" ? generated_file() : path);
  })->Unit(benchmark::kMillisecond);
#endif
}

// Runs during static initialization, so every benchmark is registered before the benchmark main
// lists or runs them.
const bool registered = [] {
  register_file("generated_50MB", "generated");
  register_file("pyomo_optimal", shared_file("pyomo/optimal.out.lp"));
  register_file("python-mip_bft", shared_file("python-mip/bft.lp"));
  register_file("pyomo_jobshop", shared_file("pyomo/jobshop_large_hull.lp"));
  register_file("boeing1_highs", shared_file("peer-written/boeing1.highs.lp"));
  return true;
}();

}  // namespace

/*
 * Measures MPS reading speed and memory for this library's reader and, when the CoinUtils MPS
 * header is present, for CoinMpsIO as the baseline, on a generated file of about 50 MB and six
 * shared netlib and MIPLIB files. Each benchmark first makes one untimed read inside a memory
 * probe built on Linux /proc files, then times repeated reads of the same path. report turns the
 * results into bytes per second, file size, peak extra memory and that peak per byte of file.
 * Registration runs during static initialization through register_all, which also writes the
 * generated file.
 */
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "files/mps_reader.h"

#if __has_include(<coin/CoinMpsIO.hpp>)
#include <coin/CoinMessageHandler.hpp>
#include <coin/CoinMpsIO.hpp>
#define VELQUORA_BENCH_HAS_COIN 1
#endif

namespace {

using velquora::cpp_impl::read_mps_file;
using velquora::cpp_impl::VelquoraLogOptions;

// A model of about 50 MB in the layout most writers use: two entries per
// line, every column in the objective, a right-hand side per row and bounds
// on a share of the columns. Like most real models, each column's rows lie
// near one another (a band), with one row far off.
std::string generated_model_path() {
  static const std::string path = [] {
    // The process id in the name keeps runs in parallel from writing the same file.
    const std::string file = "/tmp/velquora_mps_bench_" + std::to_string(getpid()) + ".mps";
    std::FILE* out = std::fopen(file.c_str(), "w");
    std::mt19937 random(7);
    const int rows = 200000;
    const int columns = 320000;
    std::uniform_int_distribution<int> near(0, 40);
    std::uniform_int_distribution<int> cents(-99999, 99999);
    std::fprintf(out, "NAME          GENERATED\nROWS\n N  COST\n");
    // Row senses cycle through L, G and E by r % 3.
    for (int r = 0; r < rows; ++r) std::fprintf(out, " %c  R%07d\n", "LGE"[r % 3], r);
    std::fprintf(out, "COLUMNS\n");
    for (int c = 0; c < columns; ++c) {
      std::fprintf(out, "    C%07d  COST      %.2f\n", c, cents(random) / 100.0);
      // Maps column c onto a row in proportion, e.g. c = 160,000 gives band 100,000; the long cast
      // is needed because c × rows reaches about 6.4e10, past the int range.
      const int band = static_cast<int>(static_cast<long>(c) * rows / columns);
      // The first pair puts the column on its band row and on one row from band + 1 to band + 41.
      std::fprintf(out, "    C%07d  R%07d  %.2f   R%07d  %.3f\n", c, band, cents(random) / 100.0,
                   (band + 1 + near(random)) % rows, cents(random) / 1000.0);
      // The second pair adds a row from band + 42 to band + 82 and the far row about half the rows
      // away, both wrapped modulo rows.
      std::fprintf(out, "    C%07d  R%07d  %.2f   R%07d  %.3f\n", c, (band + 42 + near(random)) % rows,
                   cents(random) / 100.0, (band + rows / 2 + near(random)) % rows, cents(random) / 1000.0);
    }
    std::fprintf(out, "RHS\n");
    // Rows go in pairs; rows is even, so r + 1 always exists.
    for (int r = 0; r < rows; r += 2)
      std::fprintf(out, "    RHS       R%07d  %.2f   R%07d  %.2f\n", r, cents(random) / 100.0, r + 1,
                   cents(random) / 100.0);
    std::fprintf(out, "BOUNDS\n");
    // Every third column gets an upper bound from 1 to 50.
    for (int c = 0; c < columns; c += 3) std::fprintf(out, " UP BND       C%07d  %d\n", c, 1 + c % 50);
    std::fprintf(out, "ENDATA\n");
    std::fclose(out);
    // atexit takes a plain function, so the lambda can't capture; the path is copied into a static
    // buffer that the removal at normal exit can still read.
    static char to_remove[128];
    std::snprintf(to_remove, sizeof to_remove, "%s", file.c_str());
    std::atexit([] { std::remove(to_remove); });
    return file;
  }();
  return path;
}

// Returns the size in bytes, or -1 when stat fails.
long file_size(const std::string& path) {
  struct stat info {};
  return stat(path.c_str(), &info) == 0 ? static_cast<long>(info.st_size) : -1;
}

// Returns the number after the field name on the matching /proc/self/status line (values there are
// in kB), or 0 when no line starts with the field.
long status_kib(const char* field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(field, 0) == 0) return std::stol(line.substr(std::strlen(field)));
  return 0;
}

// Peak resident memory a read adds, in MiB: the kernel's high-water mark is
// reset before the read and compared with the resident size before it.
double peak_extra_mib(const std::function<void()>& read) {
  // Returning freed heap pages to the system first lowers the resident baseline left over from
  // earlier work.
  malloc_trim(0);
  { std::ofstream("/proc/self/clear_refs") << "5"; }
  // The write of 5 to clear_refs just before resets the kernel's high-water mark to the current
  // resident size, so the later VmHWM minus this value is what the read added; 300 MiB before and
  // a 520 MiB peak give 220.
  const long before = status_kib("VmRSS:");
  read();
  return static_cast<double>(status_kib("VmHWM:") - before) / 1024.0;
}

void report(benchmark::State& state, const std::string& path, double peak_mib) {
  const long bytes = file_size(path);
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * bytes);
  state.counters["file_MiB"] = static_cast<double>(bytes) / (1024.0 * 1024.0);
  state.counters["peak_MiB"] = peak_mib;
  // Peak bytes per byte of file; a 100 MiB peak on a 50 MiB file gives 2.
  state.counters["peak_per_file"] = peak_mib * 1024.0 * 1024.0 / static_cast<double>(bytes);
}

void read_velquora(const std::string& path, benchmark::State& state) {
  // Static, so the address stored in log.output_flag stays valid; false turns the reader's output
  // off.
  static const bool on = false;
  VelquoraLogOptions log;
  log.output_flag = &on;
  // A null model means the read failed.
  if (!read_mps_file(path.c_str(), log)) state.SkipWithError("read failed");
}

void BM_VelquoraMpsReader(benchmark::State& state, const std::string& path) {
  // The probe read happens before and outside the timed loop, so its memory tracking costs no time
  // in the results.
  const double peak = peak_extra_mib([&] { read_velquora(path, state); });
  for (auto _ : state) read_velquora(path, state);
  report(state, path, peak);
}

#ifdef VELQUORA_BENCH_HAS_COIN
void read_coin(const std::string& path, benchmark::State& state) {
  CoinMpsIO reader;
  reader.messageHandler()->setLogLevel(0);
  if (reader.readMps(path.c_str(), "") != 0) state.SkipWithError("read failed");
}

void BM_CoinMpsIO(benchmark::State& state, const std::string& path) {
  const double peak = peak_extra_mib([&] { read_coin(path, state); });
  for (auto _ : state) read_coin(path, state);
  report(state, path, peak);
}
#endif

void register_all() {
  const std::string data = VELQUORA_SHARED_DATA;
  // Calling generated_model_path here writes the 50 MB file at registration, even when a filter
  // later skips that benchmark.
  const std::vector<std::pair<std::string, std::string>> files = {
      {"generated_50MB", generated_model_path()},
      {"netlib/maros-r7", data + "/netlib/maros-r7.mps"},
      {"netlib/fit2d", data + "/netlib/fit2d.mps"},
      {"netlib/qap15", data + "/netlib/qap15.mps"},
      {"netlib/pilot87", data + "/netlib/pilot87.mps"},
      {"miplib3/air04", data + "/miplib3/air04.mps"},
      {"miplib3/mitre", data + "/miplib3/mitre.mps"},
  };
  for (const auto& [name, path] : files) {
    benchmark::RegisterBenchmark(("VelquoraMpsReader/" + name).c_str(), BM_VelquoraMpsReader, path)
        ->Unit(benchmark::kMillisecond);
#ifdef VELQUORA_BENCH_HAS_COIN
    benchmark::RegisterBenchmark(("CoinMpsIO/" + name).c_str(), BM_CoinMpsIO, path)
        ->Unit(benchmark::kMillisecond);
#endif
  }
}

// The comma expression runs register_all during static initialization and stores 0.
const int registered = (register_all(), 0);

}  // namespace

#pragma once

// The child's side of the fresh-process benchmark, shared by the two
// programs a case runs in: the driver for this library's cases and
// fresh_process_coin_case for CoinUtils', so that each process loads only
// the library it measures, as its users' processes do.
//
//   PROGRAM --case LIBRARY OPERATION FILE [--warm]
//
// A warm run does the operation twice and writes the second one's seconds
// to descriptor 3.

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>

namespace fresh_process {

constexpr int kReportDescriptor = 3;

// The model build: 1,000,000 columns, 1,000,000 rows, 4,000,000 non-zeros.
constexpr int kBuildColumns = 1'000'000;
constexpr int kBuildRows = 1'000'000;
constexpr int kBuildTerms = 4;

// Row r's k-th column: distinct within a row, spread over the model.
inline int build_column(int r, int k) { return static_cast<int>((r * 7LL + k * 250007LL) % kBuildColumns); }
inline double build_objective(int c) { return (c % 7) + 1.0; }
// Row r's columns and coefficients.
inline void build_row(int r, int* columns, double* values) {
  for (int k = 0; k < kBuildTerms; ++k) {
    columns[k] = build_column(r, k);
    values[k] = 1.0 + k;
  }
}

// Where a writing operation writes: a scratch file of this process, removed
// after the run. Empty for an operation that only reads or builds.
inline std::string written_path(const std::string& operation) {
  if (operation.find("write") == std::string::npos) return std::string();
  const std::string extension = operation.rfind("mps", 0) == 0 ? ".mps" : ".lp";
  return (std::filesystem::temp_directory_path() / ("velquora_fresh_out_" + std::to_string(getpid()) + extension))
      .string();
}

// Runs the operation once, or for a warm figure twice, timing the second.
inline int run_case(const std::function<void()>& run, bool warm, const std::string& written) {
  if (!run) return 2;
  if (warm) run();
  const auto start = std::chrono::steady_clock::now();
  run();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  if (warm) dprintf(kReportDescriptor, "%.9f\n", seconds);
  std::error_code ignored;
  if (!written.empty()) std::filesystem::remove(written, ignored);
  return 0;
}

}  // namespace fresh_process

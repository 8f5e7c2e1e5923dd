// CoinUtils' side of the fresh-process benchmark: a program that loads
// CoinUtils and nothing of this library, run by fresh_process_bench.

#include <coin/CoinLpIO.hpp>
#include <coin/CoinMessageHandler.hpp>
#include <coin/CoinModel.hpp>
#include <coin/CoinMpsIO.hpp>

#include <cstdlib>
#include <string>
#include <vector>

#include "fresh_process_case.h"

namespace {

using namespace fresh_process;

// Reads path as MPS and aborts on a nonzero result, so a failed read shows as a failed child
// rather than a fast time; it writes only when written is non-empty, which is the case for write
// operations.
void coin_mps(const std::string& path, const std::string& written) {
  CoinMpsIO reader;
  reader.messageHandler()->setLogLevel(0);
  if (reader.readMps(path.c_str(), "") != 0) std::abort();
  // Extra accuracy: the default keeps about eight digits, this library 17.
  if (!written.empty()) reader.writeMps(written.c_str(), 0, 1);
}

void coin_lp(const std::string& path, const std::string& written) {
  CoinLpIO reader;
  reader.messageHandler()->setLogLevel(0);
  reader.readLp(path.c_str());
  // A row count of zero after readLp counts as a failed read and aborts.
  if (reader.getNumRows() == 0) std::abort();
  if (!written.empty()) reader.writeLp(written.c_str());
}

// Builds the same matrix as this library's builds through build_row: every row unbounded below
// with upper 100, then each column bounded to 0 to 10 with its objective, and a final row count
// check.
void coin_build() {
  CoinModel model;
  int columns[kBuildTerms];
  double values[kBuildTerms];
  for (int r = 0; r < kBuildRows; ++r) {
    build_row(r, columns, values);
    model.addRow(kBuildTerms, columns, values, -COIN_DBL_MAX, 100.0);
  }
  for (int c = 0; c < kBuildColumns; ++c) {
    model.setColumnBounds(c, 0.0, 10.0);
    model.setObjective(c, build_objective(c));
  }
  if (model.numberRows() != kBuildRows) std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() < 4 || arguments[0] != "--case" || arguments[1] != "coinutils") return 2;
  const std::string& operation = arguments[2];
  const std::string& file = arguments[3];
  const std::string written = written_path(operation);
  std::function<void()> run;
  // Operations are told apart by prefix, so mps_read_write goes to coin_mps; an unmatched
  // operation leaves run empty and run_case returns 2.
  if (operation == "build_bulk")
    run = coin_build;
  else if (operation.rfind("mps", 0) == 0)
    run = [&] { coin_mps(file, written); };
  else if (operation.rfind("lp", 0) == 0)
    run = [&] { coin_lp(file, written); };
  return run_case(run, arguments.size() > 4 && arguments[4] == "--warm", written);
}

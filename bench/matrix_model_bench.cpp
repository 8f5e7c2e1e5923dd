// Building a large model from arrays: 1,000,000 variables in one bulk call,
// and 1,000,000 rows with 5,000,000 non-zeros added row by row through the
// sparse row operation over slices of CSR arrays. The copy benchmarks are
// the floor: the same arrays copied into row vectors of terms.

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "velquora/factories.h"
#include "velquora/model.h"
#include "velquora/model_record.h"

namespace {

constexpr int kVariables = 1'000'000;
constexpr int kRows = 1'000'000;
constexpr int kTermsPerRow = 5;

struct Csr {
  std::vector<double> values;
  std::vector<int> columns;
  std::vector<int> row_starts;
};

// Rows spread over the variables the way sparse models do.
const Csr& rows() {
  static const Csr csr = [] {
    Csr built;
    built.values.reserve(std::size_t{kRows} * kTermsPerRow);
    built.columns.reserve(std::size_t{kRows} * kTermsPerRow);
    built.row_starts.reserve(kRows + 1);
    std::uint32_t next = 12345;
    for (int r = 0; r < kRows; ++r) {
      built.row_starts.push_back(static_cast<int>(built.values.size()));
      for (int t = 0; t < kTermsPerRow; ++t) {
        next = next * 1664525u + 1013904223u;
        built.columns.push_back(static_cast<int>(next % kVariables));
        built.values.push_back(1.0 + t);
      }
    }
    built.row_starts.push_back(static_cast<int>(built.values.size()));
    return built;
  }();
  return csr;
}

velquora::IMatrixModel* new_model() { return static_cast<velquora::IMatrixModel*>(CreateModel()); }

void add_variables(velquora::IMatrixModel* model) {
  static const std::vector<double> objective(kVariables, 1.0);
  const double lower = 0.0, upper = 10.0;
  const int type = velquora::continuous;
  model->AddVariables(kVariables, &lower, 1, &upper, 1, objective.data(), objective.size(), &type, 1);
}

void bulk_variables(benchmark::State& state) {
  for (auto _ : state) {
    velquora::IMatrixModel* model = new_model();
    add_variables(model);
    benchmark::DoNotOptimize(model->GetVariablesCount());
    state.PauseTiming();
    model->Release();
    state.ResumeTiming();
  }
}

void add_rows(velquora::IMatrixModel* model, const Csr& csr) {
  for (int r = 0; r < kRows; ++r) {
    const int start = csr.row_starts[r];
    model->AddConstraintLinearSparse(csr.values.data() + start, csr.columns.data() + start,
                                     static_cast<std::size_t>(csr.row_starts[r + 1] - start), velquora::less_equal,
                                     100.0);
  }
}

// The first model of a process also enters the shared default names
// ("x#n", "C#n") into the names holder; that one-time cost is reported
// apart as first_build_ms, and the timed runs show the steady state.
void sparse_rows(benchmark::State& state) {
  const Csr& csr = rows();
  const auto first_start = std::chrono::steady_clock::now();
  velquora::IMatrixModel* first = new_model();
  add_variables(first);
  add_rows(first, csr);
  const std::chrono::duration<double, std::milli> first_build = std::chrono::steady_clock::now() - first_start;
  first->Release();
  for (auto _ : state) {
    state.PauseTiming();
    velquora::IMatrixModel* model = new_model();
    add_variables(model);
    state.ResumeTiming();
    add_rows(model, csr);
    benchmark::DoNotOptimize(model->GetConstraintsCount());
    state.PauseTiming();
    model->Release();
    state.ResumeTiming();
  }
  state.counters["nonzeros"] = static_cast<double>(csr.values.size());
  state.counters["first_build_ms"] = first_build.count();
}

// The floor for the rows: each row's slice copied into its own term vector.
void copy_rows(benchmark::State& state) {
  const Csr& csr = rows();
  for (auto _ : state) {
    std::vector<velquora::record::Constraint> copies;
    copies.reserve(kRows);
    for (int r = 0; r < kRows; ++r) {
      velquora::record::Constraint& row = copies.emplace_back();
      const int start = csr.row_starts[r], end = csr.row_starts[r + 1];
      row.expression.linear.reserve(static_cast<std::size_t>(end - start));
      for (int k = start; k < end; ++k) row.expression.linear.push_back({csr.columns[k], csr.values[k]});
    }
    benchmark::DoNotOptimize(copies.data());
    state.PauseTiming();
    copies = {};
    state.ResumeTiming();
  }
}

// The floor for the variables: bounds into records and the coefficients
// into objective terms, each in its own new array.
void copy_variables(benchmark::State& state) {
  const std::vector<double> objective(kVariables, 1.0);
  for (auto _ : state) {
    std::vector<velquora::record::Variable> records;
    std::vector<velquora::record::LinearTerm> terms;
    records.reserve(kVariables);
    terms.reserve(kVariables);
    for (int i = 0; i < kVariables; ++i) {
      velquora::record::Variable& v = records.emplace_back();
      v.upper = 10.0;
      terms.push_back({i, objective[static_cast<std::size_t>(i)]});
    }
    benchmark::DoNotOptimize(records.data());
    benchmark::DoNotOptimize(terms.data());
  }
}

BENCHMARK(bulk_variables)->Unit(benchmark::kMillisecond);
BENCHMARK(copy_variables)->Unit(benchmark::kMillisecond);
BENCHMARK(sparse_rows)->Unit(benchmark::kMillisecond);
BENCHMARK(copy_rows)->Unit(benchmark::kMillisecond);

}  // namespace

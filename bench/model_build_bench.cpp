// Building a large model through the C++ interfaces one element at a time:
// 1,000,000 variables, then 1,000,000 rows of four terms each (4,000,000
// non-zeros), each row from its own expression.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>
#include <vector>

#include "velquora/factories.h"

namespace {

constexpr int kVariables = 1'000'000;
constexpr int kRows = 1'000'000;
constexpr int kTermsPerRow = 4;

void build_model(benchmark::State& state) {
  const bool named = state.range(0) != 0;
  for (auto _ : state) {
    velquora::IModel* model = CreateModel();
    std::vector<velquora::IVariable*> variables;
    variables.reserve(kVariables);
    std::string name;
    for (int i = 0; i < kVariables; ++i) {
      if (named) name = "v" + std::to_string(i);
      variables.push_back(
          model->AddVariable(velquora::continuous, named ? name.c_str() : nullptr, 0.0, 10.0, (i % 7) + 1.0));
    }
    // Spread rows over the variables the way sparse models do.
    std::uint32_t next = 12345;
    for (int r = 0; r < kRows; ++r) {
      velquora::ILinearExpression* row = CreateLinearExpression();
      for (int t = 0; t < kTermsPerRow; ++t) {
        next = next * 1664525u + 1013904223u;
        row->AddTerm(variables[next % kVariables], 1.0 + t);
      }
      if (named) name = "r" + std::to_string(r);
      model->AddConstraintLinear1(row, velquora::less_equal, named ? name.c_str() : nullptr, 100.0)->Release();
      row->Release();
    }
    benchmark::DoNotOptimize(model->GetConstraintsCount());
    state.PauseTiming();
    for (velquora::IVariable* v : variables) v->Release();
    model->Release();
    state.ResumeTiming();
  }
  state.counters["nonzeros"] = kRows * kTermsPerRow;
}

BENCHMARK(build_model)->ArgName("named")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(1);

}  // namespace

// Filling a builder with a million variables and rows, named and unnamed,
// then removing and re-adding a tenth of them: every step must stay linear.

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "model/model_builder.h"
#include "velquora/names_holder.h"

namespace {

using velquora::cpp_impl::ModelBuilder;

std::int32_t add_variable(ModelBuilder& builder, const std::string* name) {
  const std::int32_t id =
      name != nullptr ? velquora::get_names_holder()->get_or_add_name(*name) : builder.variables.default_name_id("x");
  return builder.add_variable_record(velquora::record::Variable{}, id);
}

std::int32_t add_row(ModelBuilder& builder, const std::string* name) {
  return builder.add_constraint(nullptr, name != nullptr ? name->c_str() : nullptr, 0.0, 1.0);
}

// Arguments: elements of each kind, then removals and re-adds of each kind.
void fill_and_churn(benchmark::State& state, bool named) {
  const int elements = static_cast<int>(state.range(0));
  const int churn = static_cast<int>(state.range(1));
  for (auto _ : state) {
    auto builder = std::make_shared<ModelBuilder>();
    std::string name;
    for (int i = 0; i < elements; ++i) {
      name = "v" + std::to_string(i);
      add_variable(*builder, named ? &name : nullptr);
      name = "r" + std::to_string(i);
      add_row(*builder, named ? &name : nullptr);
    }
    // Remove from the front (the visible order shuffles) and add back
    // unnamed, so every add searches past the names still taken.
    for (int i = 0; i < churn; ++i) {
      builder->remove_variable(builder->variables.position_of(0));
      builder->remove_constraint(builder->constraints.position_of(0));
    }
    for (int i = 0; i < churn; ++i) {
      add_variable(*builder, nullptr);
      add_row(*builder, nullptr);
    }
    benchmark::DoNotOptimize(builder->variables.count());
  }
}

void BM_FillAndChurnUnnamed(benchmark::State& state) { fill_and_churn(state, false); }
void BM_FillAndChurnNamed(benchmark::State& state) { fill_and_churn(state, true); }

// The smaller size shows the growth: ten times the work should take about
// ten times as long.
BENCHMARK(BM_FillAndChurnUnnamed)
    ->Args({100000, 10000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);
BENCHMARK(BM_FillAndChurnNamed)
    ->Args({100000, 10000})
    ->Args({1000000, 100000})
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1);

}  // namespace

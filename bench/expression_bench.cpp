// Building large expressions one term at a time and by repeated +=: both must
// cost constant time per term.

#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "model/model_builder.h"
#include "model/variable_impl.h"
#include "velquora/factories.h"

namespace {

using velquora::cpp_impl::ModelBuilder;
using velquora::cpp_impl::VariableImpl;

struct Model {
  std::shared_ptr<ModelBuilder> builder = std::make_shared<ModelBuilder>();
  std::vector<VariableImpl> variables;
  explicit Model(int count) {
    // Reserving count slots up front means the emplace_back loop never reallocates, and the
    // benchmarks later pass pointers into variables, so it must not grow after construction.
    variables.reserve(static_cast<std::size_t>(count));
    for (int i = 0; i < count; ++i) {
      // Each variable is an empty record named with the id given for "x"; the returned index p
      // ties each VariableImpl to its record in the shared builder.
      const std::int32_t p =
          builder->add_variable_record(velquora::record::Variable{}, builder->variables.default_name_id("x"));
      variables.emplace_back(builder, p);
    }
  }
};

void BM_LinearTermByTerm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Model model(n);
  // The model is built once, outside the timed loop, so only expression building is measured.
  for (auto _ : state) {
    velquora::ILinearExpression* e = CreateLinearExpression();
    // Every term uses a different variable and coefficient 1.0 + i, so no two terms share a
    // variable; for n = 1,000,000 the last coefficient is 1,000,000.
    for (int i = 0; i < n; ++i) e->AddTerm(&model.variables[static_cast<std::size_t>(i)], 1.0 + i);
    // Reading the term count through DoNotOptimize keeps the build from being discarded; Release
    // ends the expression before the next timed iteration.
    benchmark::DoNotOptimize(e->GetTermsCount());
    e->Release();
  }
}
BENCHMARK(BM_LinearTermByTerm)->Arg(1000000)->Unit(benchmark::kMillisecond);

void BM_QuadTermByTerm(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  const int columns = 1000;
  // The first n / columns variables serve as rows and the last 1000 as columns: for n = 200,000
  // that is 200 + 1000 = 1200 variables, and term i pairs variable i / 1000 (0 to 199) with 200 +
  // i % 1000 (200 to 1199), so all 200,000 pairs differ.
  Model model(n / columns + columns);
  for (auto _ : state) {
    velquora::IQuadExpression* q = CreateQuadExpression();
    for (int i = 0; i < n; ++i) {
      q->AddTerm(&model.variables[static_cast<std::size_t>(i / columns)],
                 &model.variables[static_cast<std::size_t>(n / columns + i % columns)], 1.0);
    }
    benchmark::DoNotOptimize(q->GetTermsCount());
    q->Release();
  }
}
BENCHMARK(BM_QuadTermByTerm)->Arg(200000)->Unit(benchmark::kMillisecond);

// sum += (x_i + x_i * x_i) for every i: each += adds one linear and one
// quadratic term to a growing expression.
void BM_QuadPlusEqualsInALoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Model model(n);
  for (auto _ : state) {
    velquora::IQuadExpression* sum = CreateQuadExpression();
    for (int i = 0; i < n; ++i) {
      velquora::IQuadExpression* piece = CreateQuadExpression();
      VariableImpl* x = &model.variables[static_cast<std::size_t>(i)];
      piece->AddTerm(x, x, 1.0);
      velquora::ILinearExpression* linear = piece->GetLinearPart();
      linear->AddTerm(x, 2.0);
      linear->Release();
      sum->AddExpression(piece, 1.0);
      // Each piece is released right after its terms are merged into sum, so only sum grows across
      // the loop.
      piece->Release();
    }
    benchmark::DoNotOptimize(sum->GetTermsCount());
    sum->Release();
  }
}
BENCHMARK(BM_QuadPlusEqualsInALoop)->Arg(200000)->Unit(benchmark::kMillisecond);

void BM_LinearPlusEqualsInALoop(benchmark::State& state) {
  const int n = static_cast<int>(state.range(0));
  Model model(n);
  for (auto _ : state) {
    velquora::ILinearExpression* sum = CreateLinearExpression();
    for (int i = 0; i < n; ++i) {
      velquora::ILinearExpression* piece = CreateLinearExpression();
      piece->AddTerm(&model.variables[static_cast<std::size_t>(i)], 1.0);
      sum->AddExpression(piece, 1.0);
      piece->Release();
    }
    benchmark::DoNotOptimize(sum->GetTermsCount());
    sum->Release();
  }
}
BENCHMARK(BM_LinearPlusEqualsInALoop)->Arg(1000000)->Unit(benchmark::kMillisecond);

}  // namespace

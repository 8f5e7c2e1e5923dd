/*
 * Compares the library's double-to-text writer with snprintf "%.*g" at 17 and 15 significant
 * digits, and its text parser with strtod, on 4,096 values shaped like model data. The parser
 * inputs are produced by the library writer at 15 digits, so both parsers read the same texts.
 * Each benchmark reports values handled per second.
 */
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/number_text.h"

namespace {

using velquora::cpp_impl::kDoubleTextCapacity;

// What model files hold: whole numbers, short decimals and a few full-length
// values.
std::vector<double> model_like_values() {
  std::mt19937_64 random(1);
  std::uniform_real_distribution<double> plain(-1e4, 1e4);
  std::vector<double> values;
  // The pattern repeats every four values: a whole number, two decimals, a full double and 1.0;
  // for example 1234.5678 gives 1235, then 1234.57.
  for (int i = 0; i < 4096; ++i) {
    const double x = plain(random);
    switch (i % 4) {
      case 0: values.push_back(std::round(x)); break;
      case 1: values.push_back(std::round(x * 100) / 100); break;
      case 2: values.push_back(x); break;
      default: values.push_back(1.0); break;
    }
  }
  return values;
}

void BM_WriteDouble(benchmark::State& state) {
  const std::vector<double> values = model_like_values();
  const int precision = static_cast<int>(state.range(0));
  // Sized by the library's own capacity constant for one written double.
  char text[kDoubleTextCapacity];
  for (auto _ : state)
    for (double value : values) benchmark::DoNotOptimize(velquora::cpp_impl::write_double_g(text, value, precision));
  // Each iteration handles all 4,096 values, so items are iterations times 4,096.
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_WriteDouble)->Arg(17)->Arg(15);

void BM_SnprintfDouble(benchmark::State& state) {
  const std::vector<double> values = model_like_values();
  const int precision = static_cast<int>(state.range(0));
  // 64 bytes leave room for any %.17g result.
  char text[64];
  for (auto _ : state)
    for (double value : values) benchmark::DoNotOptimize(std::snprintf(text, sizeof text, "%.*g", precision, value));
  state.SetItemsProcessed(state.iterations() * values.size());
}
BENCHMARK(BM_SnprintfDouble)->Arg(17)->Arg(15);

std::vector<std::string> model_like_texts() {
  std::vector<std::string> texts;
  char text[kDoubleTextCapacity];
  for (double value : model_like_values())
    texts.emplace_back(text, velquora::cpp_impl::write_double_g(text, value, 15));
  return texts;
}

void BM_ParseDouble(benchmark::State& state) {
  const std::vector<std::string> texts = model_like_texts();
  // Reused as the output argument for every parse.
  double value = 0;
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(velquora::cpp_impl::parse_double(text, value));
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_ParseDouble);

void BM_Strtod(benchmark::State& state) {
  const std::vector<std::string> texts = model_like_texts();
  for (auto _ : state)
    for (const std::string& text : texts) benchmark::DoNotOptimize(std::strtod(text.c_str(), nullptr));
  state.SetItemsProcessed(state.iterations() * texts.size());
}
BENCHMARK(BM_Strtod);

}  // namespace

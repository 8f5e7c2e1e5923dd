// Output speed of the MPS and LP writers in MB/s of file text, on a generated
// model of about a million non-zeros and on the largest public models.

#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <limits>
#include <memory>
#include <string>

#include "core/logger.h"
#include "files/lp_writer.h"
#include "files/mps_reader.h"
#include "files/mps_writer.h"
#include "velquora/model_record.h"
#include "velquora/names_holder.h"

namespace {

using velquora::Model;
using velquora::cpp_impl::VelquoraLogOptions;

// One default log options object serves every read and write in this file.
const VelquoraLogOptions kQuiet{};

// 50,000 rows of 20 terms over 100,000 columns, a tenth of them integer.
std::shared_ptr<Model> generated_model() {
  // Built once on the first call; both generated benchmarks then write the same shared model.
  static std::shared_ptr<Model> model = [] {
    auto m = std::make_shared<Model>();
    auto* names = velquora::get_names_holder();
    constexpr int kColumns = 100000, kRows = 50000, kPerRow = 20;
    for (int c = 0; c < kColumns; ++c) {
      velquora::Variable v;
      v.type = c % 10 == 0 ? 2 : 0;
      // Every third column gets an upper bound of 100 + c; the rest keep the default.
      v.upper = c % 3 == 0 ? 100.0 + c : v.upper;
      // Names go into the process-wide names holder, and each variable stores only the returned
      // id.
      v.name_id = names->get_or_add_name("x" + std::to_string(c));
      m->variables.push_back(v);
      // Only even columns enter the objective, with coefficient 1 + c × 0.001.
      if (c % 2 == 0) m->objective.linear.push_back({c, 1.0 + c * 0.001});
    }
    for (int r = 0; r < kRows; ++r) {
      velquora::Constraint row;
      // Even rows are lower-bounded at 1 with no upper bound; odd rows have only an upper bound of
      // 50 + r.
      row.lower = r % 2 == 0 ? 1.0 : -std::numeric_limits<double>::infinity();
      row.upper = r % 2 == 0 ? std::numeric_limits<double>::infinity() : 50.0 + r;
      row.expression.name_id = names->get_or_add_name("c" + std::to_string(r));
      for (int k = 0; k < kPerRow; ++k)
        row.expression.linear.push_back({(r * 7 + k * 4999) % kColumns, 0.25 * (k + 1) + r * 1e-6});
      m->constraints.push_back(std::move(row));
    }
    return m;
  }();
  return model;
}

std::shared_ptr<Model> shared_model(const std::string& file) {
  // The model is read before run starts timing; a failed read gives a null pointer, which run
  // reports.
  return velquora::cpp_impl::read_mps_file((std::string(VELQUORA_SHARED_DATA) + "/" + file).c_str(), kQuiet);
}

std::string output_path(const char* extension) {
  // One fixed path per extension, so each iteration overwrites the previous output.
  return (std::filesystem::temp_directory_path() / ("velquora_writers_bench" + std::string(extension))).string();
}

template <typename Write>
void run(benchmark::State& state, const std::shared_ptr<Model>& model, const char* extension, Write write) {
  if (!model) {
    state.SkipWithError("model could not be read");
    return;
  }
  const std::string path = output_path(extension);
  for (auto _ : state) {
    // Each iteration writes the whole file, and a failed write marks the benchmark as errored.
    if (!write(*model, path)) state.SkipWithError("write failed");
  }
  // The size comes from the last file written, after the loop, and gives bytes per second of text.
  const auto bytes = static_cast<std::int64_t>(std::filesystem::file_size(path));
  state.SetBytesProcessed(bytes * state.iterations());
  state.counters["file_MB"] = static_cast<double>(bytes) / 1e6;
  // The output file is deleted once the sizes are taken.
  std::remove(path.c_str());
}

bool write_mps(const Model& model, const std::string& path) {
  return velquora::cpp_impl::write_mps_file(model, path.c_str(), kQuiet);
}
bool write_lp(const Model& model, const std::string& path) {
  // The LP writer signals success with 0, unlike the MPS writer's boolean.
  return velquora::cpp_impl::write_lp_file(kQuiet, path, model) == 0;
}

void BM_MpsWriterGenerated(benchmark::State& state) { run(state, generated_model(), ".mps", write_mps); }
void BM_LpWriterGenerated(benchmark::State& state) { run(state, generated_model(), ".lp", write_lp); }

void BM_MpsWriterShared(benchmark::State& state, const char* file) { run(state, shared_model(file), ".mps", write_mps); }
void BM_LpWriterShared(benchmark::State& state, const char* file) { run(state, shared_model(file), ".lp", write_lp); }

BENCHMARK(BM_MpsWriterGenerated)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LpWriterGenerated)->Unit(benchmark::kMillisecond);
// Each capture adds its label to the name and passes the shared file path to the function.
BENCHMARK_CAPTURE(BM_MpsWriterShared, air04, "miplib3/air04.mps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LpWriterShared, air04, "miplib3/air04.mps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MpsWriterShared, fit2d, "netlib/fit2d.mps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LpWriterShared, fit2d, "netlib/fit2d.mps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_MpsWriterShared, maros_r7, "netlib/maros-r7.mps")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LpWriterShared, maros_r7, "netlib/maros-r7.mps")->Unit(benchmark::kMillisecond);

}  // namespace

/*
 * Keeps the process's engine source in an atomic pointer; fail_local_solving reads it once per
 * call and throws its catalog error when there is no source or the source gives no engine.
 */
#include "solving/local_engine.h"

#include <atomic>

#include "core/catalog_ids.h"
#include "core/error_info.h"

namespace velquora::cpp_impl {

namespace {

std::atomic<LocalEngineSource> engine_source{nullptr};

}  // namespace

void install_local_engine_source(LocalEngineSource source) { engine_source.store(source); }

LocalEngineHandle fail_local_solving(ModelImpl& model) {
  const LocalEngineSource source = engine_source.load();
  LocalEngineHandle engine(source != nullptr ? source(model) : nullptr);
  if (!engine) throw_catalog_error(kLocalSolvingMessage);
  return engine;
}

void fail_engine_run(LocalEngine& engine, int fallback_message) {
  const std::string text = engine.error_text();
  if (text.empty()) throw_catalog_error(fallback_message);
  // The engine's text is passed as an argument, so a '%' in it prints literally.
  throw_error("%s", text.c_str());
}

}  // namespace velquora::cpp_impl

// A model's log callback: the trampoline the logger calls while one is
// installed, and the adapters that carry C functions.

#include "model/model_log_callback.h"

#include <memory>
#include <mutex>
#include <unordered_map>

#include "model/model_impl.h"
#include "velquora/log_callback.h"

namespace velquora::cpp_impl {

namespace {

// Calls a C function with the caller's data; owns neither.
class FnLogCallbackAdapter final : public ILogCallback {
 public:
  FnLogCallbackAdapter(VelquoraLogFn fn, void* data) : callback(fn), user_data(data) {}
  void Log(const char* text) override {
    if (callback != nullptr) callback(text, user_data);
  }

  VelquoraLogFn callback;
  void* user_data;
};

struct LogAdapterMap {
  LogAdapterMap() { adapters.max_load_factor(1.0f); }

  std::mutex mutex;
  std::unordered_map<const IModel*, std::unique_ptr<FnLogCallbackAdapter>> adapters;
};

// Never freed: a model operation may still log while the process exits.
LogAdapterMap& log_adapter_map() {
  static LogAdapterMap* const map = new LogAdapterMap();
  return *map;
}

// The logger's callback while an ILogCallback is installed: passes the
// finished text on, without the message type. Whatever the caller's code
// throws stops here: it must not unwind through the library's frames, nor
// reach a C caller.
void log_trampoline(int, const char* text, void* data) noexcept {
  const auto* model = static_cast<const ModelImpl*>(data);
  if (model == nullptr || model->log_callback_object == nullptr) return;
  try {
    model->log_callback_object->Log(text);
  } catch (...) {
  }
}

void erase_adapter(const IModel* model) {
  LogAdapterMap& map = log_adapter_map();
  std::unique_ptr<FnLogCallbackAdapter> freed;
  std::lock_guard<std::mutex> lock(map.mutex);
  const auto found = map.adapters.find(model);
  if (found == map.adapters.end()) return;
  freed = std::move(found->second);
  map.adapters.erase(found);
}

}  // namespace

void ModelImpl::SetLogCallback(ILogCallback* callback) {
  guarded(this, [&] {
    log_callback_object = callback;
    options.log_options.log_callback = callback != nullptr ? &log_trampoline : nullptr;
    options.log_options.log_callback_data = callback != nullptr ? this : nullptr;
    options.output_flag = true;
  });
}

void init_log_adapter_map() { log_adapter_map(); }

void set_c_log_callback(IModel* model, VelquoraLogFn fn, void* user_data) {
  if (model == nullptr) return;
  if (fn == nullptr) {
    model->SetLogCallback(nullptr);
    erase_adapter(model);
    return;
  }
  auto adapter = std::make_unique<FnLogCallbackAdapter>(fn, user_data);
  ILogCallback* installed = adapter.get();
  LogAdapterMap& map = log_adapter_map();
  std::unique_ptr<FnLogCallbackAdapter> replaced;
  {
    std::lock_guard<std::mutex> lock(map.mutex);
    std::unique_ptr<FnLogCallbackAdapter>& slot = map.adapters[model];
    replaced = std::move(slot);
    slot = std::move(adapter);
  }
  // The previous adapter is freed only after the new one is installed.
  model->SetLogCallback(installed);
}

void release_model_from_c(IModel* model) {
  if (model == nullptr) return;
  model->SetLogCallback(nullptr);
  erase_adapter(model);
  model->Release();
}

void forget_log_adapter(const IModel* model) noexcept {
  try {
    erase_adapter(model);
  } catch (...) {
    // A failing mutex leaves the adapter to be freed at exit.
  }
}

bool holds_log_adapter(const IModel* model) {
  LogAdapterMap& map = log_adapter_map();
  std::lock_guard<std::mutex> lock(map.mutex);
  return map.adapters.count(model) != 0;
}

}  // namespace velquora::cpp_impl

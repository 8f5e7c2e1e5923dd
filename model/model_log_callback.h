#pragma once

// C log callbacks. A C caller's function and data are wrapped in an
// adapter installed as the model's ILogCallback; the adapters live in one
// process-wide map from model to adapter, changed only under its mutex.

#include "velquora/c/model.h"

namespace velquora::cpp_impl {

// Builds the adapter map (at library load); later calls do nothing.
void init_log_adapter_map();

// Installs `fn` with `user_data` as the model's log callback, replacing the
// model's previous adapter; a null function removes the callback and the
// adapter.
void set_c_log_callback(IModel* model, VelquoraLogFn fn, void* user_data);

// Unhooks the model's callback, frees its adapter and releases the model.
void release_model_from_c(IModel* model);

// Frees the model's adapter, if any; every release of a model ends here,
// so an address reused by a later model never finds a stale adapter.
void forget_log_adapter(const IModel* model) noexcept;

// Whether the map holds an adapter for the model.
bool holds_log_adapter(const IModel* model);

}  // namespace velquora::cpp_impl

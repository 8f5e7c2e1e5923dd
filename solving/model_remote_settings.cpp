/*
 * Rebuilds the remote settings from the options and objective sense; failures are reported through
 * guarded.
 */
#include "model/model_impl.h"

#include "solving/settings_filling.h"

namespace velquora::cpp_impl {

void ModelImpl::fill_remote_settings() {
  guarded(this, [&] { remote_settings = calculation_settings_from(options, GetObjectiveSense()); });
}

}  // namespace velquora::cpp_impl

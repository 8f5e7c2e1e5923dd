/*
 * Supplies the calculation service's base address, fixed by the build, and the starting remote
 * settings built from it.
 */
#include "core/remote_settings.h"

#ifndef VELQUORA_DEFAULT_SERVICE_ADDRESS
#error "the build must define VELQUORA_DEFAULT_SERVICE_ADDRESS"
#endif

namespace velquora::cpp_impl {

const char* default_service_address() { return VELQUORA_DEFAULT_SERVICE_ADDRESS; }

CalculationSettings default_calculation_settings() {
  CalculationSettings settings;
  // The only entry at start; the other maps begin empty.
  settings.string_settings.emplace("remote_solver_address", default_service_address());
  return settings;
}

}  // namespace velquora::cpp_impl

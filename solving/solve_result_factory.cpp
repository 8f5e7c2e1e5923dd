// Results rebuilt from a calculation id.

#include "solving/solve_result_remote.h"
#include "velquora/factories.h"

velquora::ISolveResult* CreateSolveResult(const char* calc_uid, const char* names_mapping_file) {
  // A null text counts as empty: no request, no mapping.
  return new velquora::cpp_impl::SolveResultRemote(calc_uid != nullptr ? calc_uid : "",
                                                   names_mapping_file != nullptr ? names_mapping_file : "");
}

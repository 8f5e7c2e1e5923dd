/*
 * Exposes the C release call for an IIS result, running the object's Release inside c_boundary.
 */
#include "core/error_info.h"
#include "velquora/c/solve_result.h"
#include "velquora/solve_result.h"

using velquora::cpp_impl::c_boundary;

extern "C" {

void ComputeIisResult_Release(VelquoraComputeIisResult* r) { c_boundary(r, [&] { r->Release(); }); }

}  // extern "C"

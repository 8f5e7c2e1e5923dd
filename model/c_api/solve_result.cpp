/*
 * Gives C access to solve results and IIS results. Scalar getters run inside c_boundary with a
 * fallback of their type. The three array getters share result_array, which works only on results
 * that also implement ISolveResultEx and reaches the chosen array through a pointer to member
 * function. Release and the error accessors follow the same per-handle pattern for both result
 * kinds.
 */
#include "velquora/c/solve_result.h"
#include "core/error_info.h"
#include "velquora/factories.h"
#include "velquora/solve_result.h"

using velquora::cpp_impl::c_boundary;
using velquora::cpp_impl::c_boundary_free;
using velquora::cpp_impl::c_error_code;
using velquora::cpp_impl::c_error_text;

namespace {

using Result = VelquoraSolveResult;
using Iis = VelquoraComputeIisResult;
using ArrayOperation = const double* (velquora::ISolveResultEx::*)(std::size_t*);

// Only results with whole arrays have them; any other result, or none,
// gives no array and a count of 0.
const double* result_array(Result* r, std::size_t* count, ArrayOperation operation) {
  // Set to 0 first, so every early return leaves the caller a zero count.
  if (count != nullptr) *count = 0;
  // A null r, or a result that does not implement ISolveResultEx, fails the cast and returns null
  // without entering c_boundary.
  auto* ex = dynamic_cast<velquora::ISolveResultEx*>(r);
  if (ex == nullptr) return nullptr;
  // Only the array call itself runs inside the boundary; it receives count to fill for the pointer
  // it returns.
  return c_boundary(r, nullptr, [&] { return (ex->*operation)(count); });
}

}  // namespace

extern "C" {

// Built from a calculation id and a names-mapping file with no model handle, so it runs under
// c_boundary_free.
Result* SolveResult_Create(const char* calc_uid, const char* names_mapping_file) {
  return c_boundary_free(nullptr, [&] { return CreateSolveResult(calc_uid, names_mapping_file); });
}
int SolveResult_GetSolveResult(Result* r) {
  // The fallback here is 1, unlike the 0 of the other integer getters.
  return c_boundary(r, 1, [&] { return int(r->GetSolveResult()); });
}
int SolveResult_GetSolutionStatus(Result* r) {
  return c_boundary(r, 0, [&] { return int(r->GetSolutionStatus()); });
}
double SolveResult_GetRelativeGap(Result* r) {
  return c_boundary(r, 0.0, [&] { return r->GetRelativeGap(); });
}
int SolveResult_GetIterationsCount(Result* r) {
  return c_boundary(r, 0, [&] { return r->GetIterationsCount(); });
}
// Written as int64_t{0} so the fallback has the 64-bit type of the return.
int64_t SolveResult_GetProcessedNodesCount(Result* r) {
  return c_boundary(r, int64_t{0}, [&] { return r->GetProcessedNodesCount(); });
}
double SolveResult_GetObjectiveFunctionValue(Result* r) {
  return c_boundary(r, 0.0, [&] { return r->GetObjectiveFunctionValue(); });
}
double SolveResult_GetBestBoundValue(Result* r) {
  return c_boundary(r, 0.0, [&] { return r->GetBestBoundValue(); });
}
double SolveResult_GetSolveTime(Result* r) {
  return c_boundary(r, 0.0, [&] { return r->GetSolveTime(); });
}
// Values, duals and reduced costs each come as a pair: by handle and by name, both falling back to
// 0.0.
double SolveResult_GetVariableValue(Result* r, const VelquoraVariable* v) {
  return c_boundary(r, 0.0, [&] { return r->GetVariableValue(v); });
}
double SolveResult_GetVariableValueByName(Result* r, const char* name) {
  return c_boundary(r, 0.0, [&] { return r->GetVariableValueByName(name); });
}
double SolveResult_GetDualValue(Result* r, const VelquoraConstraint* c) {
  return c_boundary(r, 0.0, [&] { return r->GetDualValue(c); });
}
double SolveResult_GetDualValueByName(Result* r, const char* name) {
  return c_boundary(r, 0.0, [&] { return r->GetDualValueByName(name); });
}
double SolveResult_GetReducedCost(Result* r, const VelquoraVariable* v) {
  return c_boundary(r, 0.0, [&] { return r->GetReducedCost(v); });
}
double SolveResult_GetReducedCostByName(Result* r, const char* name) {
  return c_boundary(r, 0.0, [&] { return r->GetReducedCostByName(name); });
}
// Evaluates a linear expression against this result; the quadratic form follows.
double SolveResult_GetExpressionValueLinear(Result* r, const VelquoraLinearExpression* e) {
  return c_boundary(r, 0.0, [&] { return r->GetExpressionValueLinear(e); });
}
double SolveResult_GetExpressionValueQuad(Result* r, const VelquoraQuadExpression* e) {
  return c_boundary(r, 0.0, [&] { return r->GetExpressionValueQuad(e); });
}
void SolveResult_WriteSolution(Result* r, const char* file_name) {
  c_boundary(r, [&] { r->WriteSolution(file_name); });
}
void SolveResult_Release(Result* r) {
  c_boundary(r, [&] { r->Release(); });
}
int SolveResult_GetErrorCode(Result* r) { return c_error_code(r); }
const char* SolveResult_GetErrorText(Result* r) { return c_error_text(r); }
// count is filled by GetValuesArray for the pointer it returns, and is left at 0 by result_array
// when the result has no arrays.
const double* SolveResult_GetValuesArray(Result* r, size_t* count) {
  return result_array(r, count, &velquora::ISolveResultEx::GetValuesArray);
}
const double* SolveResult_GetDualValuesArray(Result* r, size_t* count) {
  return result_array(r, count, &velquora::ISolveResultEx::GetDualValuesArray);
}
const double* SolveResult_GetReducedCostsArray(Result* r, size_t* count) {
  return result_array(r, count, &velquora::ISolveResultEx::GetReducedCostsArray);
}

void ComputeIisResult_Release(Iis* r) {
  c_boundary(r, [&] { r->Release(); });
}
int ComputeIisResult_GetErrorCode(Iis* r) { return c_error_code(r); }
const char* ComputeIisResult_GetErrorText(Iis* r) { return c_error_text(r); }
int ComputeIisResult_GetComputeIisResult(Iis* r) {
  // Falls back to 1, like SolveResult_GetSolveResult.
  return c_boundary(r, 1, [&] { return r->GetComputeIisResult(); });
}
int ComputeIisResult_GetModelStatus(Iis* r) {
  return c_boundary(r, 0, [&] { return r->GetModelStatus(); });
}
// Both the minimal flag and the two counts below fall back to false or 0.
bool ComputeIisResult_GetMinimal(Iis* r) {
  return c_boundary(r, false, [&] { return r->GetMinimal(); });
}
int ComputeIisResult_GetNumConstraints(Iis* r) {
  return c_boundary(r, 0, [&] { return r->GetNumConstraints(); });
}
int ComputeIisResult_GetNumBounds(Iis* r) {
  return c_boundary(r, 0, [&] { return r->GetNumBounds(); });
}
double ComputeIisResult_GetComputeIisTime(Iis* r) {
  return c_boundary(r, 0.0, [&] { return r->GetComputeIisTime(); });
}
void ComputeIisResult_WriteIis(Iis* r, const char* file_name) {
  c_boundary(r, [&] { r->WriteIis(file_name); });
}

}  // extern "C"

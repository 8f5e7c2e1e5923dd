#pragma once

/* SolveResult_ and ComputeIisResult_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/constraint.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(ISolveResult, VelquoraSolveResult)
VELQUORA_C_HANDLE(IComputeIisResult, VelquoraComputeIisResult)

#ifdef __cplusplus
extern "C" {
#endif

/* Solve results: VELQUORA_SUCCESS ... VELQUORA_REMOTE_FAIL and solution
   statuses VELQUORA_INVALID_SOLUTION ... VELQUORA_IMPRECISE. */
/* The result of a calculation on the service, fetched by its id (an empty id
   asks nothing; names_mapping_file, empty for none, gives the model's names
   back). Release it with SolveResult_Release. */
VELQUORA_API VelquoraSolveResult* SolveResult_Create(const char* calc_uid, const char* names_mapping_file);
VELQUORA_API int SolveResult_GetSolveResult(VelquoraSolveResult* result);
VELQUORA_API int SolveResult_GetSolutionStatus(VelquoraSolveResult* result);
VELQUORA_API double SolveResult_GetRelativeGap(VelquoraSolveResult* result);
VELQUORA_API int SolveResult_GetIterationsCount(VelquoraSolveResult* result);
VELQUORA_API int64_t SolveResult_GetProcessedNodesCount(VelquoraSolveResult* result);
VELQUORA_API double SolveResult_GetObjectiveFunctionValue(VelquoraSolveResult* result);
VELQUORA_API double SolveResult_GetBestBoundValue(VelquoraSolveResult* result);
VELQUORA_API double SolveResult_GetSolveTime(VelquoraSolveResult* result);
VELQUORA_API double SolveResult_GetVariableValue(VelquoraSolveResult* result, const VelquoraVariable* variable);
VELQUORA_API double SolveResult_GetVariableValueByName(VelquoraSolveResult* result, const char* name);
VELQUORA_API double SolveResult_GetDualValue(VelquoraSolveResult* result, const VelquoraConstraint* constraint);
VELQUORA_API double SolveResult_GetDualValueByName(VelquoraSolveResult* result, const char* name);
VELQUORA_API double SolveResult_GetReducedCost(VelquoraSolveResult* result, const VelquoraVariable* variable);
VELQUORA_API double SolveResult_GetReducedCostByName(VelquoraSolveResult* result, const char* name);
VELQUORA_API double SolveResult_GetExpressionValueLinear(VelquoraSolveResult* result,
                                                         const VelquoraLinearExpression* expression);
VELQUORA_API double SolveResult_GetExpressionValueQuad(VelquoraSolveResult* result,
                                                       const VelquoraQuadExpression* expression);
VELQUORA_API void SolveResult_WriteSolution(VelquoraSolveResult* result, const char* file_name);
VELQUORA_API void SolveResult_Release(VelquoraSolveResult* result);
VELQUORA_API int SolveResult_GetErrorCode(VelquoraSolveResult* result);
VELQUORA_API const char* SolveResult_GetErrorText(VelquoraSolveResult* result);
/* Whole arrays owned by the result. The number of entries is stored through
   count when it is not NULL; a NULL result, or one without arrays, gives
   NULL and a count of 0. */
VELQUORA_API const double* SolveResult_GetValuesArray(VelquoraSolveResult* result, size_t* count);
VELQUORA_API const double* SolveResult_GetDualValuesArray(VelquoraSolveResult* result, size_t* count);
VELQUORA_API const double* SolveResult_GetReducedCostsArray(VelquoraSolveResult* result, size_t* count);

/* Results of an irreducible infeasible subsystem computation:
   GetComputeIisResult 0 computed, 1 failed; GetModelStatus 0 unknown,
   1 feasible, 2 infeasible. A NULL result gives 0 (1 for
   GetComputeIisResult) and does nothing. */
VELQUORA_API void ComputeIisResult_Release(VelquoraComputeIisResult* result);
VELQUORA_API int ComputeIisResult_GetErrorCode(VelquoraComputeIisResult* result);
VELQUORA_API const char* ComputeIisResult_GetErrorText(VelquoraComputeIisResult* result);
VELQUORA_API int ComputeIisResult_GetComputeIisResult(VelquoraComputeIisResult* result);
VELQUORA_API int ComputeIisResult_GetModelStatus(VelquoraComputeIisResult* result);
VELQUORA_API bool ComputeIisResult_GetMinimal(VelquoraComputeIisResult* result);
VELQUORA_API int ComputeIisResult_GetNumConstraints(VelquoraComputeIisResult* result);
VELQUORA_API int ComputeIisResult_GetNumBounds(VelquoraComputeIisResult* result);
VELQUORA_API double ComputeIisResult_GetComputeIisTime(VelquoraComputeIisResult* result);
VELQUORA_API void ComputeIisResult_WriteIis(VelquoraComputeIisResult* result, const char* file_name);

#ifdef __cplusplus
}
#endif

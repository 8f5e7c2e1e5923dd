#pragma once

/* Model_ functions. */

#include "velquora/c/base.h"
#include "velquora/c/constraint.h"
#include "velquora/c/general_constraint.h"
#include "velquora/c/general_expression.h"
#include "velquora/c/linear_expression.h"
#include "velquora/c/quad_expression.h"
#include "velquora/c/solve_result.h"
#include "velquora/c/variable.h"

VELQUORA_C_HANDLE(IModel, VelquoraModel)
VELQUORA_C_HANDLE(ILogCallback, VelquoraLogCallback)

/* A C log callback: one finished message and the caller's data. */
typedef void (*VelquoraLogFn)(const char* text, void* user_data);

#ifdef __cplusplus
extern "C" {
#endif

VELQUORA_API VelquoraModel* Model_Create(void);
VELQUORA_API void Model_Release(VelquoraModel* model);
VELQUORA_API int Model_GetErrorCode(VelquoraModel* model);
VELQUORA_API const char* Model_GetErrorText(VelquoraModel* model);
VELQUORA_API const char* Model_GetName(VelquoraModel* model);
VELQUORA_API void Model_SetName(VelquoraModel* model, const char* name);
VELQUORA_API void Model_Read(VelquoraModel* model, const char* path);
VELQUORA_API void Model_ReadMps(VelquoraModel* model, const char* path);
VELQUORA_API void Model_ReadLp(VelquoraModel* model, const char* path);
VELQUORA_API void Model_Write(VelquoraModel* model, const char* path, const char* names_mapping_file);
VELQUORA_API void Model_WriteMps(VelquoraModel* model, const char* path);
VELQUORA_API void Model_WriteLp(VelquoraModel* model, const char* path);

/* Options by name. A getter returns 0, 0.0, NULL or false on failure; the
   text of Model_GetStringParam stays valid until that option is set again or
   the model is released. */
VELQUORA_API int Model_GetIntParam(VelquoraModel* model, const char* name);
VELQUORA_API double Model_GetDblParam(VelquoraModel* model, const char* name);
VELQUORA_API const char* Model_GetStringParam(VelquoraModel* model, const char* name);
VELQUORA_API bool Model_GetBoolParam(VelquoraModel* model, const char* name);
VELQUORA_API void Model_SetIntParam(VelquoraModel* model, const char* name, int value);
VELQUORA_API void Model_SetDblParam(VelquoraModel* model, const char* name, double value);
/* Sets an option of any type from text; "log_file" switches the log file. */
VELQUORA_API void Model_SetStringParam(VelquoraModel* model, const char* name, const char* value);
VELQUORA_API void Model_SetBoolParam(VelquoraModel* model, const char* name, bool value);

/* Model_Add*: a new handle to the element added, released by the caller with
   Variable_Release or Constraint_Release. Types and senses: the
   VELQUORA_CONTINUOUS ... and VELQUORA_EQUAL ... values. */
VELQUORA_API VelquoraVariable* Model_AddVariable(VelquoraModel* model, int type, const char* name, double lower,
                                                 double upper, double objective_coeff);
VELQUORA_API VelquoraConstraint* Model_AddConstraintLinear1(VelquoraModel* model,
                                                            const VelquoraLinearExpression* expression, int sense,
                                                            const char* name, double rhs);
VELQUORA_API VelquoraConstraint* Model_AddConstraintQuad2(VelquoraModel* model,
                                                          const VelquoraQuadExpression* expression, const char* name,
                                                          double lower, double upper);
VELQUORA_API VelquoraConstraint* Model_AddConstraintQuad1(VelquoraModel* model,
                                                          const VelquoraQuadExpression* expression, int sense,
                                                          const char* name, double rhs);
VELQUORA_API VelquoraConstraint* Model_AddConstraintLinear2(VelquoraModel* model,
                                                            const VelquoraLinearExpression* expression,
                                                            const char* name, double lower, double upper);
VELQUORA_API VelquoraConstraint* Model_AddConstraint(VelquoraModel* model, const VelquoraConstraint* constraint,
                                                     const char* name);

/* Model_Get* of variables and constraints: a new handle the caller releases. */
VELQUORA_API int Model_GetVariablesCount(VelquoraModel* model);
VELQUORA_API VelquoraVariable* Model_GetVariable(VelquoraModel* model, int index);
VELQUORA_API VelquoraVariable* Model_GetVariableByName(VelquoraModel* model, const char* name);
VELQUORA_API int Model_GetConstraintsCount(VelquoraModel* model);
VELQUORA_API VelquoraConstraint* Model_GetConstraint(VelquoraModel* model, int index);
VELQUORA_API VelquoraConstraint* Model_GetConstraintByName(VelquoraModel* model, const char* name);

/* Objective senses: VELQUORA_MINIMIZE, VELQUORA_MAXIMIZE. Model_GetObjective
   and Model_GetQuadObjective give a new handle the caller releases, and a live
   view of the objective: edits through it change the model. */
VELQUORA_API void Model_SetObjectiveSense(VelquoraModel* model, int sense);
VELQUORA_API int Model_GetObjectiveSense(VelquoraModel* model);
VELQUORA_API void Model_SetObjectiveOffset(VelquoraModel* model, double offset);
VELQUORA_API void Model_SetObjectiveLinear(VelquoraModel* model, const VelquoraLinearExpression* expression, int sense);
VELQUORA_API void Model_SetObjectiveQuad(VelquoraModel* model, const VelquoraQuadExpression* expression, int sense);
VELQUORA_API void Model_ClearObjective(VelquoraModel* model);
VELQUORA_API VelquoraLinearExpression* Model_GetObjective(VelquoraModel* model);
VELQUORA_API VelquoraQuadExpression* Model_GetQuadObjective(VelquoraModel* model);

/* A new result the caller releases (SolveResult_Release,
   ComputeIisResult_Release), or NULL. */
VELQUORA_API VelquoraSolveResult* Model_Solve(VelquoraModel* model);
VELQUORA_API VelquoraSolveResult* Model_SolveRemote(VelquoraModel* model, const char* names_mapping_file);
VELQUORA_API void Model_SolveRemoteAsync(VelquoraModel* model, const char* names_mapping_file);
VELQUORA_API const char* Model_GetRemoteSolveLog(VelquoraModel* model, const char* calc_uid);
VELQUORA_API VelquoraComputeIisResult* Model_ComputeIis(VelquoraModel* model);

VELQUORA_API void Model_RemoveVar(VelquoraModel* model, const VelquoraVariable* variable);
VELQUORA_API void Model_RemoveConstr(VelquoraModel* model, VelquoraConstraint* constraint);
VELQUORA_API void Model_Clear(VelquoraModel* model);

/* An empty name closes the log file. */
VELQUORA_API void Model_SetLogFile(VelquoraModel* model, const char* file_name);
VELQUORA_API void Model_SetLogCallback(VelquoraModel* model, VelquoraLogCallback* callback);
/* Sends each finished message to fn with user_data (neither is owned); a
   NULL fn removes the callback, and messages go to the console again when
   "log_to_console" is on. */
VELQUORA_API void Model_SetLogCallbackFn(VelquoraModel* model, VelquoraLogFn fn, void* user_data);

VELQUORA_API void Model_AddMipStartValueByName(VelquoraModel* model, const char* name, double value);
VELQUORA_API void Model_AddMipStartValue(VelquoraModel* model, const VelquoraVariable* variable, double value);
VELQUORA_API void Model_AddMipStartValues(VelquoraModel* model, const char* solution_file);
VELQUORA_API void Model_ClearMipStartValues(VelquoraModel* model);

VELQUORA_API const char* Model_GetCalcUID(VelquoraModel* model);
VELQUORA_API bool Model_IsMip(VelquoraModel* model);
VELQUORA_API bool Model_IsNonlinear(VelquoraModel* model);

/* Get* and Add* of general constraints: a new handle the caller releases
   with GeneralConstraint_Release. */
VELQUORA_API int Model_GetGeneralConstraintsCount(VelquoraModel* model);
VELQUORA_API VelquoraGeneralConstraint* Model_GetGeneralConstraint(VelquoraModel* model, int index);
VELQUORA_API VelquoraGeneralConstraint* Model_GetGeneralConstraintByName(VelquoraModel* model, const char* name);
VELQUORA_API VelquoraGeneralConstraint* Model_AddGeneralConstraint(VelquoraModel* model,
                                                                   const VelquoraGeneralExpression* expression,
                                                                   const VelquoraVariable* variable, const char* name);
VELQUORA_API void Model_AddGeneralConstraintObject(VelquoraModel* model, const VelquoraGeneralConstraint* constraint);
VELQUORA_API void Model_RemoveGeneralConstraint(VelquoraModel* model, VelquoraGeneralConstraint* constraint);

#ifdef __cplusplus
}
#endif

/* Built as C: proves the C headers are C, the exports link, and a small model
   can be built, configured and questioned through the C functions alone. */
#include <math.h>
#include <stdio.h>
#include <string.h>

#include "velquora/velquora_c.h"

static int failures = 0;

#define CHECK(condition)                                                            \
  do {                                                                              \
    if (!(condition)) {                                                             \
      fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      ++failures;                                                                   \
    }                                                                               \
  } while (0)

struct LogSink {
  int messages;
  char last[512];
};

static void collect_log(const char* text, void* user_data) {
  struct LogSink* sink = (struct LogSink*)user_data;
  ++sink->messages;
  strncpy(sink->last, text, sizeof sink->last - 1);
  sink->last[sizeof sink->last - 1] = '\0';
}

static void build_model(VelquoraModel* model) {
  VelquoraVariable* x = Model_AddVariable(model, 0, "x", 0.0, 10.0, 1.0);
  VelquoraVariable* y = Model_AddVariable(model, 0, "y", 0.0, Velquora_Inf(), 2.0);
  VelquoraLinearExpression* row = LinearExpression_Create();
  VelquoraConstraint* c;
  VelquoraGeneralExpression* gx;
  VelquoraGeneralExpression* gexp;
  VelquoraGeneralConstraint* gc;

  CHECK(Model_GetErrorCode(model) == 0);
  LinearExpression_AddTerm(row, x, 1.0);
  LinearExpression_AddTerm(row, y, 2.0);
  c = Model_AddConstraintLinear1(model, row, 1 /* less or equal */, "capacity", 4.0);
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(Model_GetConstraintsCount(model) == 1);

  /* y = exp(x) */
  gx = GeneralExpression_CreateFromVariable(x);
  gexp = GeneralExpression_CreateUnary(9 /* exp */, gx);
  CHECK(GeneralExpression_GetErrorCode(gexp) == 0);
  gc = Model_AddGeneralConstraint(model, gexp, y, "growth");
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(gc != NULL);
  CHECK(Model_GetGeneralConstraintsCount(model) == 1);
  CHECK(Model_IsNonlinear(model));

  GeneralConstraint_Release(gc);
  GeneralExpression_Release(gexp);
  GeneralExpression_Release(gx);
  Constraint_Release(c);
  LinearExpression_Release(row);
  Variable_Release(y);
  Variable_Release(x);
}

static void add_in_bulk(VelquoraModel* model) {
  VelquoraMatrixModel* matrix = model; /* the same type: no cast */
  const double lower = 0.0, upper = 1.0;
  const int type = 1; /* binary */
  const double values[] = {1.0, 1.0, 1.0, -1.0};
  const int indexes[] = {2, 3};
  const int senses[] = {1, 2};
  const double rhs[] = {1.0, 0.0};

  MatrixModel_AddVariables(matrix, 2, &lower, 1, &upper, 1, NULL, 0, &type, 1);
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(Model_GetVariablesCount(model) == 4);
  CHECK(Model_IsMip(model));
  MatrixModel_AddConstraintsLinearSparse(matrix, values, indexes, 2, senses, rhs, 2);
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(Model_GetConstraintsCount(model) == 3);

  /* A size fault is refused with a text and nothing added. */
  MatrixModel_AddVariables(matrix, 0, &lower, 1, &upper, 1, NULL, 0, &type, 1);
  CHECK(Model_GetErrorCode(model) == -1);
  CHECK(strlen(Model_GetErrorText(model)) > 0);
  /* Read the error right after the call, as with errno: the next call, a
     plain query too, clears it. */
  CHECK(Model_IsMip(model));
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(strcmp(Model_GetErrorText(model), "") == 0);
  CHECK(Model_GetVariablesCount(model) == 4);
}

static void set_options(VelquoraModel* model, struct LogSink* sink) {
  Model_SetDblParam(model, "time_limit", 30.0);
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(Model_GetDblParam(model, "time_limit") == 30.0);
  Model_SetStringParam(model, "presolve", "off");
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(strcmp(Model_GetStringParam(model, "presolve"), "off") == 0);

  /* A wrong type fails, and its message reaches the C callback. */
  Model_SetLogCallbackFn(model, collect_log, sink);
  Model_SetIntParam(model, "time_limit", 5);
  CHECK(Model_GetErrorCode(model) == -1);
  CHECK(strlen(Model_GetErrorText(model)) > 0);
  CHECK(sink->messages == 1);
  CHECK(strstr(sink->last, "time_limit") != NULL);
  Model_GetIntParam(model, "no_such_option");
  CHECK(Model_GetErrorCode(model) == -1);
}

static void read_errors(VelquoraModel* model) {
  size_t count = 7;
  VelquoraVariable* missing = Model_GetVariableByName(model, "missing");
  CHECK(Model_GetErrorCode(model) == -1);
  Variable_Release(missing);

  CHECK(Model_Solve(model) == NULL);
  CHECK(Model_GetErrorCode(model) == -1);
  CHECK(strlen(Model_GetErrorText(model)) > 0);
  CHECK(SolveResult_GetValuesArray(NULL, &count) == NULL);
  CHECK(count == 0);
  CHECK(Model_ComputeIis(model) == NULL);
  CHECK(Model_GetErrorCode(model) == -1);
  CHECK(ComputeIisResult_GetComputeIisResult(NULL) == 1);
  CHECK(!ComputeIisResult_GetMinimal(NULL));

  /* A null handle is a failure to read, never a crash. */
  CHECK(Model_GetErrorCode(NULL) == -1);
  CHECK(strlen(Variable_GetErrorText(NULL)) > 0);
  CHECK(Variable_GetLowerBound(NULL) == 0.0);

  Model_SetName(model, "c_model");
  CHECK(Model_GetErrorCode(model) == 0);
  CHECK(strcmp(Model_GetErrorText(model), "") == 0);
}

int main(void) {
  struct LogSink sink = {0, ""};
  VelquoraModel* model;

  if (!isinf(Velquora_Inf()) || Velquora_Inf() < 0) {
    fprintf(stderr, "Velquora_Inf is not +inf\n");
    return 1;
  }
  model = Model_Create();
  if (model == NULL) {
    fprintf(stderr, "Model_Create failed\n");
    return 1;
  }
  CHECK(Model_GetErrorCode(model) == 0);
  build_model(model);
  add_in_bulk(model);
  set_options(model, &sink);
  read_errors(model);
  Model_Release(model);

  if (failures != 0) return 1;
  printf("C API checks passed\n");
  return 0;
}

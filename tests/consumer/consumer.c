/* Builds a small model through the C functions, writes it as LP, reads it
   back and checks what came back. Exits non-zero on any difference. */
#include <stdio.h>

#include "velquora/velquora_c.h"

static int failed(VelquoraModel* model, const char* what) {
  if (Model_GetErrorCode(model) == 0) return 0;
  fprintf(stderr, "%s: %s\n", what, Model_GetErrorText(model));
  return 1;
}

int main(int argc, char** argv) {
  VelquoraModel* model;
  VelquoraModel* copy;
  VelquoraVariable* x;
  VelquoraVariable* y;
  VelquoraLinearExpression* row;
  VelquoraConstraint* limit;
  VelquoraConstraint* back;
  const double lower = 0.0, upper = 5.0;
  const int type = VELQUORA_BINARY;
  int bad;

  if (argc != 2) {
    fprintf(stderr, "usage: consumer_c <file.lp>\n");
    return 2;
  }
  model = Model_Create();
  x = Model_AddVariable(model, VELQUORA_INTEGER, "x", 0.0, 10.0, 1.0);
  y = Model_AddVariable(model, VELQUORA_CONTINUOUS, "y", 0.0, Velquora_Inf(), 2.0);
  /* The bulk functions take the model as Model_Create returned it. */
  MatrixModel_AddVariables(model, 2, &lower, 1, &upper, 1, NULL, 0, &type, 1);
  row = LinearExpression_Create();
  LinearExpression_AddTerm(row, x, 1.0);
  LinearExpression_AddTerm(row, y, 3.0);
  limit = Model_AddConstraintLinear1(model, row, VELQUORA_LESS_EQUAL, "limit", 4.0);
  Model_SetObjectiveSense(model, VELQUORA_MAXIMIZE);
  Model_WriteLp(model, argv[1]);
  bad = failed(model, "write");

  copy = Model_Create();
  Model_Read(copy, argv[1]);
  bad = failed(copy, "read") || bad;
  back = Model_GetConstraintByName(copy, "limit");
  bad = failed(copy, "find the row") || bad;
  if (!bad && (Model_GetVariablesCount(copy) != 4 || Model_GetObjectiveSense(copy) != VELQUORA_MAXIMIZE ||
               Constraint_GetUpperBound(back) != 4.0 || Constraint_GetLowerBound(back) != -Velquora_Inf())) {
    fprintf(stderr, "read back %d variables, sense %d\n", Model_GetVariablesCount(copy), Model_GetObjectiveSense(copy));
    bad = 1;
  }
  Constraint_Release(back);
  Constraint_Release(limit);
  LinearExpression_Release(row);
  Variable_Release(y);
  Variable_Release(x);
  Model_Release(copy);
  Model_Release(model);
  if (!bad) printf("C consumer: model written and read back\n");
  return bad;
}

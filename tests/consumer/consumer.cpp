// Builds a small model through the C++ interfaces, writes it as MPS, reads it
// back and checks what came back. Exits non-zero on any difference.
#include <cstdio>
#include <string>

#include "velquora/velquora.h"

using namespace velquora;

namespace {

bool failed(IErrorInfo* object, const char* what) {
  if (object->GetErrorCode() == 0) return false;
  std::fprintf(stderr, "%s: %s\n", what, object->GetErrorText());
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer <file.mps>\n");
    return 2;
  }
  IModel* model = CreateModel();
  IVariable* x = model->AddVariable(integer, "x", 0, 10, 1);
  IVariable* y = model->AddVariable(continuous, "y", 0, kVelquoraInf, 2);
  ILinearExpression* row = CreateLinearExpression();
  row->AddTerm(x, 1);
  row->AddTerm(y, 3);
  IConstraint* limit = model->AddConstraintLinear1(row, greater_equal, "limit", 4);
  model->WriteMps(argv[1]);
  bool bad = failed(model, "write");

  IModel* copy = CreateModel();
  copy->Read(argv[1]);
  bad = failed(copy, "read") || bad;
  IConstraint* back = copy->GetConstraintByName("limit");
  bad = failed(copy, "find the row") || bad;
  if (!bad && (copy->GetVariablesCount() != 2 || !copy->IsMip() || back->GetLowerBound() != 4 ||
               back->GetUpperBound() != kVelquoraInf)) {
    std::fprintf(stderr, "read back %d variables, row bounds %g %g\n", copy->GetVariablesCount(), back->GetLowerBound(),
                 back->GetUpperBound());
    bad = true;
  }
  if (back != nullptr) back->Release();
  limit->Release();
  row->Release();
  y->Release();
  x->Release();
  copy->Release();
  model->Release();
  if (!bad) std::printf("C++ consumer: model written and read back\n");
  return bad ? 1 : 0;
}

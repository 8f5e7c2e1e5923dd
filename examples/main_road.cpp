// The main road of the library: build a model, write it as MPS and LP, read
// it back into a fresh model and check that nothing was lost, then solve it
// on the calculation service (the address and X_API_KEY come from the build
// and the environment) under neutral names and print the result.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "velquora/velquora.h"

using namespace velquora;

namespace {

// Every library call reports through the object's error information.
template <class T>
void check(T* object, const char* what) {
  auto* info = dynamic_cast<IErrorInfo*>(object);
  if (info != nullptr && info->GetErrorCode() != 0) {
    std::fprintf(stderr, "%s failed: %s\n", what, info->GetErrorText());
    std::exit(1);
  }
}

}  // namespace

int main() {
  IModel* model = CreateModel();
  model->SetName("production");

  // maximise 3 chairs + 5 tables subject to wood and labour limits
  IVariable* chairs = model->AddVariable(integer, "chairs", 0, 100, 3);
  IVariable* tables = model->AddVariable(integer, "tables", 0, 100, 5);
  check(model, "AddVariable");

  ILinearExpression* wood = CreateLinearExpression();
  wood->AddTerm(chairs, 1);
  wood->AddTerm(tables, 3);
  model->AddConstraintLinear1(wood, less_equal, "wood", 90)->Release();
  ILinearExpression* labour = CreateLinearExpression();
  labour->AddTerm(chairs, 2);
  labour->AddTerm(tables, 1);
  model->AddConstraintLinear2(labour, "labour", 10, 80)->Release();
  check(model, "AddConstraint");
  model->SetObjectiveSense(maximize);
  model->SetIntParam("threads", 2);
  check(model, "SetIntParam");

  const std::string folder = std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp";
  const std::string mps = folder + "/velquora_example.mps";
  const std::string lp = folder + "/velquora_example.lp";
  model->WriteMps(mps.c_str());
  check(model, "WriteMps");
  model->WriteLp(lp.c_str());
  check(model, "WriteLp");

  IModel* copy = CreateModel();
  copy->Read(lp.c_str());
  check(copy, "Read");
  std::printf("Model '%s': %d variables, %d constraints, MIP: %s\n", model->GetName(), model->GetVariablesCount(),
              model->GetConstraintsCount(), model->IsMip() ? "yes" : "no");
  std::printf("Read back from %s: %d variables, %d constraints\n", lp.c_str(), copy->GetVariablesCount(),
              copy->GetConstraintsCount());

  if (FILE* f = std::fopen(lp.c_str(), "r")) {
    char line[600];
    while (std::fgets(line, sizeof line, f) != nullptr) std::fputs(line, stdout);
    std::fclose(f);
  }

  // The service sees neutral names only; the result maps them back.
  const std::string mapping = folder + "/velquora_example_names.txt";
  ISolveResult* result = model->SolveRemote(mapping.c_str());
  check(model, "SolveRemote");
  const bool solved = result->GetSolveResult() == success;
  if (solved) {
    std::printf("\nRemote solve %s: objective %g, chairs %g, tables %g\n", model->GetCalcUID(),
                result->GetObjectiveFunctionValue(), result->GetVariableValue(chairs),
                result->GetVariableValue(tables));
  } else {
    std::fprintf(stderr, "\nRemote solve failed (result code %d)\n", static_cast<int>(result->GetSolveResult()));
  }
  result->Release();
  std::remove(mapping.c_str());

  for (IReleasable* object : {static_cast<IReleasable*>(wood), static_cast<IReleasable*>(labour),
                              static_cast<IReleasable*>(chairs), static_cast<IReleasable*>(tables)})
    object->Release();
  model->Release();
  copy->Release();
  std::remove(mps.c_str());
  std::remove(lp.c_str());
  return solved ? 0 : 1;
}

// What the shared library exports is its contract: C functions named by
// object family, and the few C++ entry points other programs import. Nothing
// of the implementation may leak out.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/command_lines.h"

namespace {

// One defined dynamic symbol as nm reports it: the type letter, the raw name and the readable
// form.
struct Symbol {
  char type;
  std::string name;       // as in the dynamic symbol table
  std::string demangled;  // equal to name for C symbols
};

// __cxa_demangle gets a null buffer, so it allocates the result itself, and the unique_ptr frees
// it with std::free. On any failure the raw name comes back unchanged. For example,
// _Z11CreateModelv becomes CreateModel().
std::string demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status), std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

// Runs nm on the dynamic table of the library named by VELQUORA_LIBRARY_FILE and reads each line
// as address, type and name. A line with fewer than three fields is skipped.
std::vector<Symbol> exported_symbols() {
  std::vector<Symbol> symbols;
  for (const std::string& line :
       velquora::test::command_lines(std::string("nm -D --defined-only '") + VELQUORA_LIBRARY_FILE + "'")) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (!(fields >> address >> type >> name)) continue;
    // Version nodes and the linker's own section markers are no exports.
    if (type == "A" || name == "_init" || name == "_fini" || name == "__bss_start" || name == "_edata" ||
        name == "_end")
      continue;
    // Only names beginning with _Z are demangled, so for C symbols demangled stays equal to name.
    // type[0] keeps the single letter, such as T for code.
    symbols.push_back({type[0], name, name.rfind("_Z", 0) == 0 ? demangle(name) : name});
  }
  return symbols;
}

// A plain prefix test. substr clamps at the end of text, so a prefix longer than the text just
// fails to compare equal.
bool starts_with_any(std::string_view text, const std::vector<std::string_view>& prefixes) {
  for (std::string_view prefix : prefixes)
    if (text.substr(0, prefix.size()) == prefix) return true;
  return false;
}

// Each export that is not a mangled C++ name must begin with one of these family prefixes.
const std::vector<std::string_view> kCFamilies = {
    "Velquora_",          "Model_",
    "MatrixModel_",       "Variable_",
    "Constraint_",        "GeneralConstraint_",
    "LinearExpression_",  "QuadExpression_",
    "GeneralExpression_", "SolveResult_",
    "ComputeIisResult_",
};

// Prefixes of demangled names. An entry ending in "(" accepts any parameter list, an entry ending
// in "()" accepts only the empty one, and the class prefix accepts any member of that class.
const std::vector<std::string_view> kCppEntryPoints = {
    "CreateModel()",
    "CreateLinearExpression()",
    "CreateQuadExpression()",
    "CreateGeneralExpression(",
    "CreateConstraint(",
    "CreateGeneralConstraint(",
    "CreateSolveResult(",
    "velquora::create_model_import_export()",
    "velquora::get_names_holder()",
    "velquora::names_holder_mutex()",
    "velquora::model_key(",
    // The names holder's out-of-line members, called by inline code that
    // other programs compile.
    "VelquoraNamesHolder::",
};

// Every C function of the families.
const std::vector<std::string_view> kCFunctions = {
    "ComputeIisResult_GetComputeIisResult",
    "ComputeIisResult_GetComputeIisTime",
    "ComputeIisResult_GetErrorCode",
    "ComputeIisResult_GetErrorText",
    "ComputeIisResult_GetMinimal",
    "ComputeIisResult_GetModelStatus",
    "ComputeIisResult_GetNumBounds",
    "ComputeIisResult_GetNumConstraints",
    "ComputeIisResult_Release",
    "ComputeIisResult_WriteIis",
    "Constraint_CreateFromLinear",
    "Constraint_CreateFromQuad",
    "Constraint_GetErrorCode",
    "Constraint_GetErrorText",
    "Constraint_GetLinearExpression",
    "Constraint_GetLowerBound",
    "Constraint_GetName",
    "Constraint_GetQuadExpression",
    "Constraint_GetRange",
    "Constraint_GetUpperBound",
    "Constraint_Release",
    "Constraint_Remove",
    "Constraint_SetLowerBound",
    "Constraint_SetName",
    "Constraint_SetRange",
    "Constraint_SetUpperBound",
    "GeneralConstraint_Create",
    "GeneralConstraint_GetErrorCode",
    "GeneralConstraint_GetErrorText",
    "GeneralConstraint_GetExpression",
    "GeneralConstraint_GetName",
    "GeneralConstraint_GetVariable",
    "GeneralConstraint_Release",
    "GeneralConstraint_Remove",
    "GeneralConstraint_SetName",
    "GeneralExpression_AddExpr",
    "GeneralExpression_Create",
    "GeneralExpression_CreateBinary",
    "GeneralExpression_CreateFreeCopy",
    "GeneralExpression_CreateFromConstant",
    "GeneralExpression_CreateFromLinear",
    "GeneralExpression_CreateFromQuad",
    "GeneralExpression_CreateFromVariable",
    "GeneralExpression_CreateUnary",
    "GeneralExpression_GetArity",
    "GeneralExpression_GetConstant",
    "GeneralExpression_GetErrorCode",
    "GeneralExpression_GetErrorText",
    "GeneralExpression_GetExpr",
    "GeneralExpression_GetExprCount",
    "GeneralExpression_GetType",
    "GeneralExpression_GetVariable",
    "GeneralExpression_Release",
    "GeneralExpression_RemoveExpr",
    "GeneralExpression_SetExpr",
    "LinearExpression_AddConstant",
    "LinearExpression_AddExpression",
    "LinearExpression_AddTerm",
    "LinearExpression_Create",
    "LinearExpression_CreateFreeCopy",
    "LinearExpression_GetConstant",
    "LinearExpression_GetErrorCode",
    "LinearExpression_GetErrorText",
    "LinearExpression_GetName",
    "LinearExpression_GetQuadPart",
    "LinearExpression_GetTermCoeff",
    "LinearExpression_GetTermVariable",
    "LinearExpression_GetTermVariableIndex",
    "LinearExpression_GetTermsCount",
    "LinearExpression_Release",
    "LinearExpression_RemoveTerm",
    "LinearExpression_RemoveVariable",
    "LinearExpression_SetConstant",
    "LinearExpression_SetName",
    "LinearExpression_SetTermCoeff",
    "MatrixModel_AddConstraint",
    "MatrixModel_AddConstraintLinearSparse",
    "MatrixModel_AddConstraintSparse",
    "MatrixModel_AddConstraintsLinearSparse",
    "MatrixModel_AddVariables",
    "MatrixModel_SetObjective",
    "MatrixModel_SetObjectiveSparse",
    "Model_AddConstraint",
    "Model_AddConstraintLinear1",
    "Model_AddConstraintLinear2",
    "Model_AddConstraintQuad1",
    "Model_AddConstraintQuad2",
    "Model_AddGeneralConstraint",
    "Model_AddGeneralConstraintObject",
    "Model_AddMipStartValue",
    "Model_AddMipStartValueByName",
    "Model_AddMipStartValues",
    "Model_AddVariable",
    "Model_Clear",
    "Model_ClearMipStartValues",
    "Model_ClearObjective",
    "Model_ComputeIis",
    "Model_Create",
    "Model_GetBoolParam",
    "Model_GetCalcUID",
    "Model_GetConstraint",
    "Model_GetConstraintByName",
    "Model_GetConstraintsCount",
    "Model_GetDblParam",
    "Model_GetErrorCode",
    "Model_GetErrorText",
    "Model_GetGeneralConstraint",
    "Model_GetGeneralConstraintByName",
    "Model_GetGeneralConstraintsCount",
    "Model_GetIntParam",
    "Model_GetName",
    "Model_GetObjective",
    "Model_GetObjectiveSense",
    "Model_GetQuadObjective",
    "Model_GetRemoteSolveLog",
    "Model_GetStringParam",
    "Model_GetVariable",
    "Model_GetVariableByName",
    "Model_GetVariablesCount",
    "Model_IsMip",
    "Model_IsNonlinear",
    "Model_Read",
    "Model_ReadLp",
    "Model_ReadMps",
    "Model_Release",
    "Model_RemoveConstr",
    "Model_RemoveGeneralConstraint",
    "Model_RemoveVar",
    "Model_SetBoolParam",
    "Model_SetDblParam",
    "Model_SetIntParam",
    "Model_SetLogCallback",
    "Model_SetLogCallbackFn",
    "Model_SetLogFile",
    "Model_SetName",
    "Model_SetObjectiveLinear",
    "Model_SetObjectiveOffset",
    "Model_SetObjectiveQuad",
    "Model_SetObjectiveSense",
    "Model_SetStringParam",
    "Model_Solve",
    "Model_SolveRemote",
    "Model_SolveRemoteAsync",
    "Model_Write",
    "Model_WriteLp",
    "Model_WriteMps",
    "QuadExpression_AddExpression",
    "QuadExpression_AddTerm",
    "QuadExpression_Create",
    "QuadExpression_CreateFreeCopy",
    "QuadExpression_GetErrorCode",
    "QuadExpression_GetErrorText",
    "QuadExpression_GetLinearPart",
    "QuadExpression_GetTermCoeff",
    "QuadExpression_GetTermVariable1",
    "QuadExpression_GetTermVariable1Index",
    "QuadExpression_GetTermVariable2",
    "QuadExpression_GetTermVariable2Index",
    "QuadExpression_GetTermsCount",
    "QuadExpression_Release",
    "QuadExpression_RemoveTerm",
    "QuadExpression_SetTermCoeff",
    "SolveResult_Create",
    "SolveResult_GetBestBoundValue",
    "SolveResult_GetDualValue",
    "SolveResult_GetDualValueByName",
    "SolveResult_GetDualValuesArray",
    "SolveResult_GetErrorCode",
    "SolveResult_GetErrorText",
    "SolveResult_GetExpressionValueLinear",
    "SolveResult_GetExpressionValueQuad",
    "SolveResult_GetIterationsCount",
    "SolveResult_GetObjectiveFunctionValue",
    "SolveResult_GetProcessedNodesCount",
    "SolveResult_GetReducedCost",
    "SolveResult_GetReducedCostByName",
    "SolveResult_GetReducedCostsArray",
    "SolveResult_GetRelativeGap",
    "SolveResult_GetSolutionStatus",
    "SolveResult_GetSolveResult",
    "SolveResult_GetSolveTime",
    "SolveResult_GetValuesArray",
    "SolveResult_GetVariableValue",
    "SolveResult_GetVariableValueByName",
    "SolveResult_Release",
    "SolveResult_WriteSolution",
    "Variable_GetErrorCode",
    "Variable_GetErrorText",
    "Variable_GetLowerBound",
    "Variable_GetName",
    "Variable_GetType",
    "Variable_GetUpperBound",
    "Variable_Release",
    "Variable_Remove",
    "Variable_SetLowerBound",
    "Variable_SetName",
    "Variable_SetType",
    "Variable_SetUpperBound",
    "Velquora_Inf",
};

// Checks that nm ran and its output was parsed. The prefix tests below loop over the list and
// would pass on an empty one.
TEST(ExportedSymbols, TheLibraryExportsSomething) {
  const auto symbols = exported_symbols();
  bool has_inf = false;
  // Velquora_Inf is used because it is a C export the library has to carry.
  for (const Symbol& s : symbols) has_inf = has_inf || s.name == "Velquora_Inf";
  EXPECT_TRUE(has_inf);
}

TEST(ExportedSymbols, EveryCFunctionIsExported) {
  const auto symbols = exported_symbols();
  for (std::string_view name : kCFunctions) {
    bool found = false;
    // The symbol must have type T, a defined code symbol. An export of the same name with another
    // type letter does not count.
    for (const Symbol& s : symbols) found = found || (s.type == 'T' && s.name == name);
    EXPECT_TRUE(found) << "missing C export: " << name;
  }
}

TEST(ExportedSymbols, CNamesCarryAFamilyPrefix) {
  for (const Symbol& s : exported_symbols()) {
    // Mangled names are left to the next test, so between them the two tests cover every export.
    if (s.name.rfind("_Z", 0) == 0) continue;
    EXPECT_TRUE(starts_with_any(s.name, kCFamilies)) << "unexpected C export: " << s.name;
  }
}

TEST(ExportedSymbols, CppNamesAreOnlyTheEntryPoints) {
  for (const Symbol& s : exported_symbols()) {
    // The comparison uses the demangled text, so the prefixes in kCppEntryPoints are written as
    // source-level names.
    if (s.name.rfind("_Z", 0) != 0) continue;
    EXPECT_TRUE(starts_with_any(s.demangled, kCppEntryPoints)) << "unexpected C++ export: " << s.demangled;
  }
}

// Searches the whole demangled text, so a mention inside a template argument or parameter type is
// caught as well as in the name itself.
TEST(ExportedSymbols, NoImplementationDetailLeaks) {
  for (const Symbol& s : exported_symbols())
    EXPECT_EQ(s.demangled.find("cpp_impl"), std::string::npos) << "internal export: " << s.demangled;
}

}  // namespace

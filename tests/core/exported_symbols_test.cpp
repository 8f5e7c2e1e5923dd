// What the shared library exports is its contract: C functions named by
// object family, and the few C++ entry points other programs import. Nothing
// of the implementation may leak out.

#include <cxxabi.h>
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct Symbol {
  char type;
  std::string name;       // as in the dynamic symbol table
  std::string demangled;  // equal to name for C symbols
};

std::string demangle(const std::string& name) {
  int status = 0;
  std::unique_ptr<char, void (*)(void*)> text(abi::__cxa_demangle(name.c_str(), nullptr, nullptr, &status),
                                              std::free);
  return status == 0 && text ? std::string(text.get()) : name;
}

std::vector<Symbol> exported_symbols() {
  const std::string command = std::string("nm -D --defined-only '") + VELQUORA_LIBRARY_FILE + "'";
  std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
  EXPECT_TRUE(pipe) << command;
  std::vector<Symbol> symbols;
  if (!pipe) return symbols;
  char line[8192];
  while (std::fgets(line, sizeof line, pipe.get()) != nullptr) {
    std::istringstream fields(line);
    std::string address, type, name;
    if (!(fields >> address >> type >> name)) continue;
    // Version nodes and the linker's own section markers are no exports.
    if (type == "A" || name == "_init" || name == "_fini" || name == "__bss_start" || name == "_edata" ||
        name == "_end")
      continue;
    symbols.push_back({type[0], name, name.rfind("_Z", 0) == 0 ? demangle(name) : name});
  }
  return symbols;
}

bool starts_with_any(std::string_view text, const std::vector<std::string_view>& prefixes) {
  for (std::string_view prefix : prefixes)
    if (text.substr(0, prefix.size()) == prefix) return true;
  return false;
}

const std::vector<std::string_view> kCFamilies = {
    "Velquora_",        "Model_",         "MatrixModel_",      "Variable_",    "Constraint_",
    "GeneralConstraint_", "LinearExpression_", "QuadExpression_", "GeneralExpression_", "SolveResult_",
    "ComputeIisResult_",
};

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
    // The names holder's out-of-line members, called by inline code that
    // other programs compile.
    "VelquoraNamesHolder::",
};

TEST(ExportedSymbols, TheLibraryExportsSomething) {
  const auto symbols = exported_symbols();
  bool has_inf = false;
  for (const Symbol& s : symbols) has_inf = has_inf || s.name == "Velquora_Inf";
  EXPECT_TRUE(has_inf);
}

TEST(ExportedSymbols, CNamesCarryAFamilyPrefix) {
  for (const Symbol& s : exported_symbols()) {
    if (s.name.rfind("_Z", 0) == 0) continue;
    EXPECT_TRUE(starts_with_any(s.name, kCFamilies)) << "unexpected C export: " << s.name;
  }
}

TEST(ExportedSymbols, CppNamesAreOnlyTheEntryPoints) {
  for (const Symbol& s : exported_symbols()) {
    if (s.name.rfind("_Z", 0) != 0) continue;
    EXPECT_TRUE(starts_with_any(s.demangled, kCppEntryPoints)) << "unexpected C++ export: " << s.demangled;
  }
}

TEST(ExportedSymbols, NoImplementationDetailLeaks) {
  for (const Symbol& s : exported_symbols())
    EXPECT_EQ(s.demangled.find("cpp_impl"), std::string::npos) << "internal export: " << s.demangled;
}

}  // namespace

// The obfuscator's command line, seen from outside: help, parse errors and
// the request for a source, with their texts and statuses.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/obfuscator/program_run.h"

namespace {

using obfuscator_run::Folder;

// The help's lines as cxxopts lays them out; it breaks the descriptions
// where it sees fit, so only their starts are looked for.
bool is_help(const std::string& output) {
  for (const char* part : {"VelQuora Obfuscator options\nUsage:\n", " [OPTION...] [file]\n",
                           "      --source arg  Файл модели для обфускации",
                           "      --target arg  Путь к обработанному файлу", "  -h, --help        Вывод помощи"}) {
    if (output.find(part) == std::string::npos) return false;
  }
  return true;
}

TEST(ObfuscatorCommandLine, HelpIsPrintedAndNothingIsTouched) {
  const std::vector<std::vector<std::string>> cases = {
      {}, {"-h"}, {"--help"}, {"plan.lp", "--help"}, {"--source", "plan.lp", "-h", "--target", "out.lp"}};
  Folder folder;
  obfuscator_run::write_text(folder / "plan.lp", "min\n obj: x\nend\n");
  for (const auto& arguments : cases) {
    const auto result = obfuscator_run::run(folder.path(), arguments);
    const std::string shown = arguments.empty() ? "(none)" : arguments[0];
    EXPECT_EQ(result.status, 0) << shown;
    EXPECT_TRUE(is_help(result.output)) << shown << "\n" << result.output;
    // The usage line names the program by the path it was started with.
    EXPECT_NE(result.output.find(VELQUORA_OBFUSCATOR_FILE " [OPTION...] [file]"), std::string::npos);
  }
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()), {}), 1);
}

TEST(ObfuscatorCommandLine, StartWithoutProgramNamePrintsHelp) {
  Folder folder;
  const auto result = obfuscator_run::run_with_argv(folder.path(), {});
  EXPECT_EQ(result.status, 0);
  EXPECT_TRUE(is_help(result.output)) << result.output;
}

TEST(ObfuscatorCommandLine, RefusedArguments) {
  struct Case {
    std::vector<std::string> arguments;
    std::string output;
  };
  const std::string no_source = "Укажите путь к файлу .mps|.lp.\n";
  const Case cases[] = {
      {{"--target", "out.lp"}, no_source},
      {{"--source", ""}, no_source},
      {{"--source="}, no_source},
      {{""}, no_source},
      // The option library's own texts (cxxopts 3.1), passed on whole.
      {{"--bogus"}, "Ошибка разбора командной строки: Option ‘bogus’ does not exist\n"},
      {{"plan.lp", "--target"}, "Ошибка разбора командной строки: Option ‘target’ is missing an argument\n"},
      {{"-x"}, "Ошибка разбора командной строки: Option ‘x’ does not exist\n"},
  };
  Folder folder;
  for (const auto& c : cases) {
    const auto result = obfuscator_run::run(folder.path(), c.arguments);
    EXPECT_EQ(result.status, 1) << c.arguments[0];
    EXPECT_EQ(result.output, c.output) << c.arguments[0];
  }
}

TEST(ObfuscatorCommandLine, SourceNamedOrPositional) {
  Folder folder;
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"missing.lp"}, std::vector<std::string>{"--source", "missing.lp"},
        std::vector<std::string>{"--source=missing.lp", "--target", "out.lp"}}) {
    const auto result = obfuscator_run::run(folder.path(), arguments);
    EXPECT_EQ(result.status, 1);
    EXPECT_EQ(result.output, "ОШИБКА: Файл [missing.lp] не существует\n");
  }
}

}  // namespace

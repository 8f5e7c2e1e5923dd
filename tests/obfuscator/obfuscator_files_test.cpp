// Where the obfuscator writes: the default target beside the source and its
// numbered search, a given target and its format, and the targets it must
// refuse without touching them.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/obfuscator/program_run.h"

namespace {

namespace fs = std::filesystem;
using obfuscator_run::Folder;
using obfuscator_run::read_text;
using obfuscator_run::write_text;

const char* const kPlan = "Minimize\n obj: a + 2 b\nSubject To\n cap: a + b >= 1\nEnd\n";

std::string written(const std::string& target) { return "Файл [" + target + "] успешно записан\n"; }

// The folder's entries, sorted, so that a test sees every file made or left.
std::vector<std::string> entries(const fs::path& folder) {
  // Paths are taken relative to the folder and sorted, so the comparisons do not depend on the
  // order of iteration.
  std::vector<std::string> names;
  for (const auto& entry : fs::recursive_directory_iterator(folder)) {
    names.push_back(entry.path().lexically_relative(folder).string());
  }
  std::sort(names.begin(), names.end());
  return names;
}

TEST(ObfuscatorFiles, DefaultTargetIsTheFirstFreeNumberedName) {
  Folder folder;
  write_text(folder / "plan.lp", kPlan);
  auto result = obfuscator_run::run(folder.path(), {"plan.lp"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, written("plan_obfuscated.lp"));
  EXPECT_NE(read_text(folder / "plan_obfuscated.lp").find("c0 : x0 + x1 >= 1"), std::string::npos);

  // Whatever sits at a name takes it: a file, a folder, a dangling link.
  fs::create_directory(folder / "plan_obfuscated_1.lp");
  fs::create_symlink("nowhere", folder / "plan_obfuscated_2.lp");
  result = obfuscator_run::run(folder.path(), {"plan.lp"});
  EXPECT_EQ(result.output, written("plan_obfuscated_3.lp"));
  EXPECT_EQ(result.status, 0);
  EXPECT_FALSE(fs::exists(folder / "nowhere"));
  EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"plan.lp", "plan_obfuscated.lp", "plan_obfuscated_1.lp",
                                                              "plan_obfuscated_2.lp", "plan_obfuscated_3.lp"}));
}

// A source in a subfolder gets its default target in that same subfolder, and the message shows
// the path relative to the working folder.
TEST(ObfuscatorFiles, DefaultTargetLiesBesideTheSource) {
  Folder folder;
  fs::create_directory(folder / "dir");
  write_text(folder / "dir" / "plan.mps",
             "NAME p\nROWS\n N cost\n E r\nCOLUMNS\n a cost 1 r 1\nRHS\n RHS r 2\nENDATA\n");
  const auto result = obfuscator_run::run(folder.path(), {"dir/plan.mps"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, written("dir/plan_obfuscated.mps"));
  EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"dir", "dir/plan.mps", "dir/plan_obfuscated.mps"}));
}

TEST(ObfuscatorFiles, TargetExtensionChoosesTheFormat) {
  Folder folder;
  write_text(folder / "plan.lp", kPlan);
  // The upper-case .MPS extension still selects the MPS writer, whose output starts with NAME.
  auto result = obfuscator_run::run(folder.path(), {"plan.lp", "--target", "out.MPS"});
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.output, written("out.MPS"));
  EXPECT_EQ(read_text(folder / "out.MPS").rfind("NAME", 0), 0u);

  // No writer for the extension: nothing is left behind, not even the
  // file taken for the result.
  result = obfuscator_run::run(folder.path(), {"plan.lp", "--target", "out.txt"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "ОШИБКА: Невозможно записать файл [out.txt]\n");
  EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"out.MPS", "plan.lp"}));
}

// A file without an extension, a malformed LP and a folder named like an LP file all fail with the
// read message, and no target appears.
TEST(ObfuscatorFiles, UnreadableSourcesLeaveNoTarget) {
  Folder folder;
  write_text(folder / "plan", kPlan);
  write_text(folder / "broken.lp", "Minimize\n obj: a +\nSubject To\n c: <= <= 3\nEnd\n");
  fs::create_directory(folder / "folder.lp");
  for (const std::string source : {"plan", "broken.lp", "folder.lp"}) {
    const auto result = obfuscator_run::run(folder.path(), {source});
    EXPECT_EQ(result.status, 1) << source;
    EXPECT_EQ(result.output, "ОШИБКА: Невозможно прочитать файл [" + source + "]\n");
  }
  EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"broken.lp", "folder.lp", "plan"}));
}

// Each target that already exists is refused with the same message: a file, the source itself, a
// folder, a dangling link and a link to a file. Their contents stay as they were, and victim.lp is
// never made.
TEST(ObfuscatorFiles, ExistingTargetsAreRefusedUntouched) {
  Folder folder;
  write_text(folder / "plan.lp", kPlan);
  write_text(folder / "taken.lp", "keep");
  fs::create_directory(folder / "dir.lp");
  // A link planted at the target must not be written through.
  fs::create_symlink("victim.lp", folder / "dangling.lp");
  fs::create_symlink("taken.lp", folder / "link.lp");
  for (const std::string target : {"taken.lp", "plan.lp", "dir.lp", "dangling.lp", "link.lp"}) {
    const auto result = obfuscator_run::run(folder.path(), {"plan.lp", "--target", target});
    EXPECT_EQ(result.status, 1) << target;
    EXPECT_EQ(result.output, "ОШИБКА: Файл [" + target + "] уже существует\n");
  }
  EXPECT_EQ(read_text(folder / "taken.lp"), "keep");
  EXPECT_EQ(read_text(folder / "plan.lp"), kPlan);
  EXPECT_EQ(entries(folder.path()),
            (std::vector<std::string>{"dangling.lp", "dir.lp", "link.lp", "plan.lp", "taken.lp"}));
}

TEST(ObfuscatorFiles, TargetsThatCannotBeMade) {
  Folder folder;
  write_text(folder / "plan.lp", kPlan);
  // A target under folders that do not exist cannot be written. The check at the end confirms
  // nothing else was left behind.
  auto result = obfuscator_run::run(folder.path(), {"plan.lp", "--target", "no/such/folder.lp"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output, "ОШИБКА: Невозможно записать файл [no/such/folder.lp]\n");
  // Nothing can be created beside this source, not even by root.
  result = obfuscator_run::run(folder.path(), {"/proc/version"});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.output,
            "ОШИБКА: Невозможно сгенерировать имя результирующего файла. Укажите его вручную через параметр "
            "--target\n");
  EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"plan.lp"});
}

}  // namespace

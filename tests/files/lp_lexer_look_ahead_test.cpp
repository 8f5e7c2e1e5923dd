#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "files/lp/lp_lexer.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

// Names are lexed ahead of their tokens and looked up in the names holder a
// few names later, while the input buffer moves its bytes and grows: every
// token must still carry its own name. Long names are kept apart from the
// buffer's bytes, short ones inline; both kinds, new and met before, in a line
// longer than the buffer and across many short lines.
TEST(LpLexerLookAhead, NamesSurviveTheInputBufferMoving) {
  auto name = [](int i) { return (i % 3 == 0 ? "n" : "look_ahead_long_name_") + std::to_string(i % 40000); };
  std::string text = "Minimize\n obj:";
  std::vector<std::string> expected;
  for (int i = 0; i < 120000; ++i) {
    text += " + " + name(i);
    expected.push_back(name(i));
  }
  text += "\nGenerals\n";
  for (int i = 0; i < 120000; ++i) {
    text += name(i * 7 + 1) + "\n";
    expected.push_back(name(i * 7 + 1));
  }
  std::istringstream input(text);
  LpLexer lexer(input);
  lexer.fill_window();
  lexer.process_lexemes();
  std::vector<std::string> names;
  for (const LpToken& token : lexer.tokens()) {
    if (token.kind != LpTokenKind::name) continue;
    ASSERT_GE(token.payload.id, 0);
    names.emplace_back(get_names_holder()->get_name(token.payload.id));
  }
  EXPECT_EQ(names, expected);
}

}  // namespace
}  // namespace velquora::cpp_impl

#include "files/lp/lp_lexer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "velquora/names_holder.h"

namespace velquora::cpp_impl {
namespace {

std::vector<LpToken> tokenize(const std::string& text) {
  std::istringstream input(text);
  LpLexer lexer(input);
  lexer.fill_window();
  lexer.process_lexemes();
  return lexer.tokens();
}

// One word per token: §n section, plain text for a name, "text:" for a label,
// #value for a number, <free>, [ ], relations, / * ^ ->, S1:: S2::, <NL>.
std::string describe(const std::vector<LpToken>& tokens) {
  static const char* const kRelations[] = {"<=", "<", "=", ">", ">="};
  std::string out;
  for (const LpToken& token : tokens) {
    if (!out.empty()) out += ' ';
    char number[64];
    switch (token.kind) {
      case LpTokenKind::section: out += "§" + std::to_string(token.payload.byte); break;
      case LpTokenKind::name: out += get_names_holder()->get_name(token.payload.id); break;
      case LpTokenKind::label: out += std::string(get_names_holder()->get_name(token.payload.id)) + ":"; break;
      case LpTokenKind::number:
        std::snprintf(number, sizeof number, "#%g", token.payload.number);
        out += number;
        break;
      case LpTokenKind::free: out += "<free>"; break;
      case LpTokenKind::open: out += "["; break;
      case LpTokenKind::close: out += "]"; break;
      case LpTokenKind::relation: out += kRelations[token.payload.byte]; break;
      case LpTokenKind::slash: out += "/"; break;
      case LpTokenKind::star: out += "*"; break;
      case LpTokenKind::caret: out += "^"; break;
      case LpTokenKind::sos_type: out += token.payload.byte == 0 ? "S1::" : "S2::"; break;
      case LpTokenKind::arrow: out += "->"; break;
      case LpTokenKind::nonlinear: out += "<NL>"; break;
      default: out += "?"; break;
    }
  }
  return out;
}

TEST(LpLexer, TokenKindsOnSmallTexts) {
  struct Case {
    const char* text;
    const char* tokens;
  };
  const Case cases[] = {
      {"Minimize\n obj: 2 x + 3 y + 4\n", "§1 obj: #2 x #3 y #4"},
      {"Maximize\n x - y\nSubject To\n c1: x + y <= 4\n", "§2 x #-1 y §3 c1: x #1 y <= #4"},
      // Blanks do not end names in sections 1-4, so names may hold them.
      {"Minimize\n big name + x\n", "§1 big name #1 x"},
      {"Generals\n a b\n", "§5 a b"},
      // Two-word keywords: one name after the objective, two names after generals.
      {"Minimize\n x\nSubject To\n c: x >= 1\n", "§1 x §3 c: x >= #1"},
      {"Generals\n x\nSubject To\n c: x >= 1\n", "§5 x §3 c: x >= #1"},
      {"Generals\n x\nsuch that\n", "§5 x §3"},
      {"Minimize\n x\ngeneral constraints\n", "§1 x §9"},
      {"Generals\n x\nsemi-continuous\n y\n", "§5 x §7 y"},
      {"Bounds\n x <= 1\nSemi-Continuous\n y\n", "§4 x <= #1 §7 y"},
      {"MIN\n x\nST\n c: x >= 0\nBOUND\n x <= 1\nBIN\n y\nGEN\n z\nSEMIS\n w\nSOS\nEND\n",
       "§1 x §3 c: x >= #0 §4 x <= #1 §6 y §5 z §7 w §8 §10"},
      {"s.t.\n c: x = 1\ng.c.\n", "§3 c: x = #1 §9"},
      // Words that are keywords cannot be names.
      {"Generals\n end\n", "§5 §10"},
      {"Subject To\n c: 2x >= 1\n", "§3 c: #2 x >= #1"},
      {"Subject To\n c: x1e-5 >= 0\n", "§3 c: x1e #-5 >= #0"},
      {"Subject To\n c: - x >= 0\n", "§3 c: #-1 x >= #0"},
      // Runs of signs fold into what follows.
      {"Subject To\n c: x + -3 y - -2 z - - 3 >= 0\n", "§3 c: x #-3 y #2 z #3 >= #0"},
      {"Subject To\n c: x + + y >= 0\n", "§3 c: x #1 y >= #0"},
      {"Subject To\n c: x - - [ y * z ] >= 0\n", "§3 c: x [ y * z ] >= #0"},
      // Infinite and NaN values directly followed by a word are names.
      {"Bounds\n x <= 1e999 \n", "§4 x <= #inf"},
      {"Bounds\n x <= inf\n y >= -infinity\n z <= INF\n", "§4 x <= #inf y >= #-inf z <= #inf"},
      {"Generals\n 1e999x information nancy Nantes_1\n", "§5 1e999x information nancy Nantes_1"},
      {"Bounds\n x = nan\n", "§4 x = #nan"},
      {"Bounds\n x = 1e-999\n", "§4 x = #0"},
      // Locale-free numbers, read no further than the number.
      {"Bounds\n x <= .5e1 y <= 2.5\n", "§4 x <= #5 y <= #2.5"},
      {"Minimize\r\n x\r\n", "§1 x"},
      // ';' and '\\' start comments where a lexeme would start; ';' does not end a name.
      {"Generals\n x ; y\n y \\ z\n", "§5 x y"},
      {"Minimize\n x ;y\n ; y\n", "§1 x ;y"},
      {"/* max: y */ Minimize\n x /* ] */ + y\n", "§1 x #1 y"},
      {"Minimize\n x / y\n", "§1 x / y"},
      // Form feed, vertical tab and a lone carriage return are white space.
      {"Generals\n a\fb\vc\rd\n", "§5 a b c d"},
      {"\fMinimize\v\n\r x\f\n", "§1 x"},
      {"Bounds\n x free\n y FREE\n", "§4 x <free> y <free>"},
      {"Bounds\n -inf <= x <= +inf\n", "§4 #-inf <= x <= #inf"},
      {"Subject To\n c: x =< 3\n", "§3 c: x = < #3"},
      {"Subject To\n c: x < 3\n d: y > 2\n e: z => 1\n", "§3 c: x < #3 d: y > #2 e: z = > #1"},
      {"Minimize\n [ x ^ 2 + 2 x * y ] / 2\n", "§1 [ x ^ #2 #2 x * y ] / #2"},
      {"Minimize\n 10 x1 + [ 6 x0*x1 ] / 2\n", "§1 #10 x1 [ #6 x0 * x1 ] / #2"},
      {"Subject To\n c: b = 1 -> x + y <= 3\n", "§3 c: b = #1 -> x #1 y <= #3"},
      {"SOS\n s1: S1:: x:1 y:2\n s2: s2:: z:3\n", "§8 s1: S1:: x: #1 y: #2 s2: S2:: z: #3"},
      {"gencons\n g : y = NL : ( PLUS , -1 , -1 ) ( VARIABLE , x , 0 ) ( CONSTANT , 3 , 0 )\n",
       "§9 g: y = <NL> [ PLUS #-1 #-1 ] [ VARIABLE x #0 ] [ CONSTANT #3 #0 ]"},
      // Parentheses and commas are only special among general constraints.
      {"Generals\n ( , )\n", "§5 ( , )"},
      {"Subject To\n NL: x = 1\n c: y = NL: 2\n", "§3 NL: x = #1 c: y = <NL> #2"},
      // Tokens before the first keyword are still tokens; the reader skips them.
      {"junk 7\nEnd\n", "junk #7 §10"},
  };
  for (const Case& c : cases) EXPECT_EQ(describe(tokenize(c.text)), c.tokens) << c.text;
}

TEST(LpLexer, BoundsFreeRuleNeedsNothingAfterTheWord) {
  // A delimiter after "free" keeps the whole text one name.
  const std::vector<LpToken> tokens = tokenize("Bounds\n x free \\ comment\n");
  ASSERT_EQ(tokens.size(), 2u);
  EXPECT_STREQ(get_names_holder()->get_name(tokens[1].payload.id), "x free");
  EXPECT_EQ(describe(tokenize("Bounds\n x y free\n")), "§4 x y <free>");
  EXPECT_EQ(describe(tokenize("Bounds\n free\n")), "§4 <free>");
}

TEST(LpLexer, TokensCarryTheLineOfTheirLastLexeme) {
  const std::vector<LpToken> tokens = tokenize("Subject To\n\n c: x\n <=\n 4\n");
  std::vector<std::uint64_t> lines;
  for (const LpToken& token : tokens) lines.push_back(token.line);
  EXPECT_EQ(lines, (std::vector<std::uint64_t>{1, 3, 3, 4, 5}));
}

TEST(LpLexer, LongLinesAndManyLinesCrossInputBlocks) {
  std::string text = "Minimize\n obj:";
  for (int i = 0; i < 200000; ++i) text += " + v" + std::to_string(i % 1000);
  text += "\nSubject To\n";
  for (int i = 0; i < 100000; ++i) text += " c: 3 x" + std::to_string(i % 7) + " >= 1\n";
  const std::vector<LpToken> tokens = tokenize(text);
  // §1, obj:, 200000 pairs of +1 and a name, §3, then five tokens a row.
  ASSERT_EQ(tokens.size(), 2u + 400000u + 1u + 500000u);
  EXPECT_STREQ(get_names_holder()->get_name(tokens[400001].payload.id), "v999");
  EXPECT_EQ(describe({tokens.end() - 5, tokens.end()}), "c: #3 x4 >= #1");
}

TEST(LpLexer, FormatErrors) {
  const std::string with_nul("Minimize\n x\0y\n", 14);
  const std::string cases[] = {
      ": x\n",                // a colon that follows no name
      "Minimize\n x :: y\n",  // a colon after an SOS marker that is no marker
      "SOS\n s: S3:: x:1\n",  // not S1 or S2
      "SOS\n s: T1:: x:1\n",
      "Subject To\n c: x - [ y * z ] >= 1\n",  // a negative bracket
      "Subject To\n c: 3 [ y * z ] >= 1\n",    // a number before a bracket
      "Subject To\n c: x + >= 1\n",            // signs that apply to nothing
      "Subject To\n c: x >= -\n",
      "Minimize\n x +\nSubject To\n c: x >= 1\n",
      "Subject To\n c: x + c2: y >= 1\n",
      with_nul,
  };
  for (const std::string& text : cases) EXPECT_THROW(tokenize(text), std::invalid_argument) << text;
  try {
    tokenize(": x");
  } catch (const std::invalid_argument& error) {
    EXPECT_STREQ(error.what(), "File not existent or illegal file format.");
  }
}

TEST(LpLexer, NamesAreInternedOnceInTheNamesHolder) {
  const std::vector<LpToken> tokens = tokenize("Generals\n lexer_name_a lexer_name_b lexer_name_a\n");
  ASSERT_EQ(tokens.size(), 4u);
  EXPECT_EQ(tokens[1].payload.id, tokens[3].payload.id);
  EXPECT_NE(tokens[1].payload.id, tokens[2].payload.id);
  EXPECT_EQ(tokens[1].payload.id, get_names_holder()->find_name(12, "lexer_name_a"));
}

TEST(LpToken, CopyCarriesOnlyThePayloadOfItsKind) {
  LpToken source;
  source.line = 9;
  source.payload.number = 2.5;
  struct Case {
    LpTokenKind kind;
    bool copies_byte, copies_id, copies_number;
  };
  const Case cases[] = {
      {LpTokenKind::section, true, false, false},  {LpTokenKind::relation, true, false, false},
      {LpTokenKind::sos_type, true, false, false}, {LpTokenKind::name, false, true, false},
      {LpTokenKind::label, false, true, false},    {LpTokenKind::number, false, false, true},
      {LpTokenKind::free, false, false, false},    {LpTokenKind::open, false, false, false},
  };
  for (const Case& c : cases) {
    source.kind = c.kind;
    LpToken copy;
    copy.payload.number = 0.0;
    copy_lp_token(copy, source);
    EXPECT_EQ(copy.kind, c.kind);
    EXPECT_EQ(copy.line, 9u);
    LpToken expected;
    if (c.copies_byte) expected.payload.byte = source.payload.byte;
    if (c.copies_id) expected.payload.id = source.payload.id;
    if (c.copies_number) expected.payload.number = source.payload.number;
    EXPECT_EQ(copy.payload.number, expected.payload.number) << static_cast<int>(c.kind);
  }
  // Growing a vector copies through the same rule.
  std::vector<LpToken> tokens(1);
  tokens[0].kind = LpTokenKind::number;
  tokens[0].payload.number = -7.25;
  tokens.resize(1000);
  EXPECT_EQ(tokens[0].payload.number, -7.25);
}

TEST(LpKeywords, TableAndCase) {
  struct Case {
    const char* word;
    LpSection section;
  };
  const Case cases[] = {
      {"minimize", LpSection::minimize},
      {"minimum", LpSection::minimize},
      {"maximum", LpSection::maximize},
      {"such that", LpSection::constraints},
      {"s.t.", LpSection::constraints},
      {"bound", LpSection::bounds},
      {"integers", LpSection::generals},
      {"binaries", LpSection::binaries},
      {"semis", LpSection::semi_continuous},
      {"sos", LpSection::sos},
      {"general constraint", LpSection::general_constraints},
      {"end", LpSection::end},
      {"Minimize", LpSection::none},
      {"integer", LpSection::none},
      {"subject  to", LpSection::none},
      {"", LpSection::none},
  };
  for (const Case& c : cases) EXPECT_EQ(find_lp_keyword(c.word), c.section) << c.word;
}

}  // namespace
}  // namespace velquora::cpp_impl

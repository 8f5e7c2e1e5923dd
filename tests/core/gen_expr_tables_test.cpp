#include "core/gen_expr_tables.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace velquora;
using namespace velquora::cpp_impl;

TEST(GenExprTables, ColumnsOfEachType) {
  struct Case {
    gen_expr_type type;
    int arity;
    const char* display;
    const char* word;
  };
  const Case cases[] = {
      {constant, 0, "Constant", "CONSTANT"},
      {variable, 0, "Variable", "VARIABLE"},
      {minus, 2, "Minus", "MINUS"},
      {plus, -1, "Plus", "PLUS"},
      {divide, 2, "Divide", "DIVIDE"},
      {multiply, -1, "Multiply", "MULTIPLY"},
      {func_square_root, 1, "SquareRoot", "SQRT"},
      {func_sqr, 1, "Sqr", "SQUARE"},
      {func_pow, 2, "Pow", "POW"},
      {func_exp, 1, "Exp", "EXP"},
      {func_log, 1, "Log", "LOG"},
      {func_log2, 1, "Log2", "LOG2"},
      {func_log10, 1, "Log10", "LOG10"},
      {func_sin, 1, "Sin", "SIN"},
      {func_cos, 1, "Cos", "COS"},
      {func_tan, 1, "Tan", "TAN"},
      {func_logistic, 1, "Logistic", "LOGISTIC"},
      {func_tanh, 1, "Tanh", "TANH"},
      {func_signpow, 2, "SignPow", "SIGNPOW"},
      {gen_expr_type(19), 0, "", ""},
      {gen_expr_type(-1), 0, "", ""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(gen_expr_type_arity(c.type), c.arity) << c.word;
    EXPECT_STREQ(gen_expr_type_display_name(c.type), c.display) << c.word;
    EXPECT_STREQ(gen_expr_type_name(c.type), c.word) << c.word;
  }
}

TEST(GenExprTables, FileWordsReadBackExactly) {
  for (int t = 0; t < kGenExprTypeCount; ++t) {
    gen_expr_type type = constant;
    ASSERT_TRUE(gen_expr_type_from_name(gen_expr_type_name(gen_expr_type(t)), type));
    EXPECT_EQ(type, t);
  }
  for (const char* word : {"", "Plus", "plus", "SIGNPOWX", "SQR", "CONSTANT "}) {
    gen_expr_type type = func_tanh;
    EXPECT_FALSE(gen_expr_type_from_name(word, type)) << word;
    EXPECT_EQ(type, func_tanh) << word;  // untouched
  }
}

}  // namespace

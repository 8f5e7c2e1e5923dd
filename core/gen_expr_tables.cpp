#include "core/gen_expr_tables.h"

namespace velquora::cpp_impl {

const GenExprTypeInfo kGenExprTypes[kGenExprTypeCount] = {
    {0, "Constant", "CONSTANT"},   // constant
    {0, "Variable", "VARIABLE"},   // variable
    {2, "Minus", "MINUS"},         // minus
    {-1, "Plus", "PLUS"},          // plus
    {2, "Divide", "DIVIDE"},       // divide
    {-1, "Multiply", "MULTIPLY"},  // multiply
    {1, "SquareRoot", "SQRT"},     // func_square_root
    {1, "Sqr", "SQUARE"},          // func_sqr
    {2, "Pow", "POW"},             // func_pow
    {1, "Exp", "EXP"},             // func_exp
    {1, "Log", "LOG"},             // func_log
    {1, "Log2", "LOG2"},           // func_log2
    {1, "Log10", "LOG10"},         // func_log10
    {1, "Sin", "SIN"},             // func_sin
    {1, "Cos", "COS"},             // func_cos
    {1, "Tan", "TAN"},             // func_tan
    {1, "Logistic", "LOGISTIC"},   // func_logistic
    {1, "Tanh", "TANH"},           // func_tanh
    {2, "SignPow", "SIGNPOW"},     // func_signpow
};

}  // namespace velquora::cpp_impl

#pragma once

// Readable texts of the value classes, the __repr__ of their Python classes.
// Numbers are written with 3 significant digits (general notation), the
// constants of general expressions with "%.15g".

#include <string>

#include "velquora/client/client.h"

namespace velquorapy {

const char* variable_type_name(velquora::variable_type type);
const char* solution_status_name(velquora::solution_status status);
const char* iis_status_name(int status);
// Name of a function node (types 6 to 18); "" for the other types.
const char* function_name(velquora::gen_expr_type type);

// "Continuous: 0 <= x <= inf"
std::string to_string(const velquora::Variable& variable);
// " + 1*x + 2*y - 3"; the quadratic terms first: " + 2*x*y  + 1*x"
std::string to_string(const velquora::LinearExpression& expression);
std::string to_string(const velquora::QuadExpression& expression);
// "c1: -inf <= + 1*x + 2*y <= 10"
std::string to_string(const velquora::Constraint& constraint);
// "x*(y+z)", "pow(x, 2)"
std::string to_string(const velquora::GeneralExpression& expression);
// "g1: y == sqrt(x)"
std::string to_string(const velquora::GeneralConstraint& constraint);
// "Solve is successful.\nGap: 1.23 %.\n..." or the reason of the failure;
// also for a MatrixSolveResult.
std::string to_string(const velquora::SolveResult& result);
// "Compute IIS is successful.\nModel is infeasible\n..." or the reason.
std::string to_string(const velquora::ComputeIisResult& result);

}  // namespace velquorapy

#pragma once

/* Named values of the enumerations the C functions take and return as int:
   the values of the C++ enumerations in velquora/base.h, each named
   VELQUORA_ and the C++ name in capitals. */

/* Variable types. A type outside 1 to 4 is taken as continuous. */
enum VelquoraVariableType {
  VELQUORA_CONTINUOUS = 0,
  VELQUORA_BINARY = 1,
  VELQUORA_INTEGER = 2,
  VELQUORA_SEMICONTINUOUS = 3,
  VELQUORA_SEMIINTEGER = 4
};

/* Senses of constraints. */
enum VelquoraConstraintSense { VELQUORA_EQUAL = 0, VELQUORA_LESS_EQUAL = 1, VELQUORA_GREATER_EQUAL = 2 };

/* Senses of the objective; any value other than 0 maximizes. */
enum VelquoraObjectiveSense { VELQUORA_MINIMIZE = 0, VELQUORA_MAXIMIZE = 1 };

/* Types of the nodes of general expressions. */
enum VelquoraGenExprType {
  VELQUORA_CONSTANT = 0,
  VELQUORA_VARIABLE = 1,
  VELQUORA_MINUS = 2,
  VELQUORA_PLUS = 3,
  VELQUORA_DIVIDE = 4,
  VELQUORA_MULTIPLY = 5,
  VELQUORA_FUNC_SQUARE_ROOT = 6,
  VELQUORA_FUNC_SQR = 7,
  VELQUORA_FUNC_POW = 8,
  VELQUORA_FUNC_EXP = 9,
  VELQUORA_FUNC_LOG = 10,
  VELQUORA_FUNC_LOG2 = 11,
  VELQUORA_FUNC_LOG10 = 12,
  VELQUORA_FUNC_SIN = 13,
  VELQUORA_FUNC_COS = 14,
  VELQUORA_FUNC_TAN = 15,
  VELQUORA_FUNC_LOGISTIC = 16,
  VELQUORA_FUNC_TANH = 17,
  VELQUORA_FUNC_SIGNPOW = 18
};

/* Statuses of a solution. */
enum VelquoraSolutionStatus {
  VELQUORA_INVALID_SOLUTION = 0,
  VELQUORA_OPTIMAL = 1,
  VELQUORA_FEASIBLE = 2,
  VELQUORA_INFEASIBLE = 3,
  VELQUORA_UNBOUNDED = 4,
  VELQUORA_INFEASIBLE_OR_UNBOUNDED = 5,
  VELQUORA_IMPRECISE = 6
};

/* Outcomes of a solve. */
enum VelquoraSolveResultCode {
  VELQUORA_SUCCESS = 0,
  VELQUORA_FAIL = 1,
  VELQUORA_REMOTE_INVALID_API_KEY = 2,
  VELQUORA_REMOTE_API_KEY_NOT_SET = 3,
  VELQUORA_REMOTE_TIME_AMOUNT_IS_OVER = 4,
  VELQUORA_REMOTE_TIME_PER_CALC_VIOLATED = 5,
  VELQUORA_REMOTE_FAIL = 6
};

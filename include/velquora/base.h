#pragma once

// Base interfaces shared by every object the library hands out, the shared
// enumerations, the exception type and the value of an absent bound.
//
// The order of bases and virtual operations of every interface is a binary
// contract with programs built separately (they call through the virtual
// tables): never reorder, insert or remove a virtual member.

#include <cstdint>
#include <limits>
#include <stdexcept>

namespace velquora {

// Positive infinity: the value of an absent bound; its negation is an absent
// lower bound.
inline constexpr double kVelquoraInf = std::numeric_limits<double>::infinity();

// Everything the library hands out is destroyed by Release, never by delete.
class IReleasable {
 protected:
  // First in the table, before every operation.
  virtual ~IReleasable() = default;

 public:
  virtual void Release() = 0;
};

// Outcome of the object's last operation: code 0 and "" after success, -1 and
// a text after a failure. The text is never null.
// Every operation except GetErrorCode, GetErrorText and Release clears it first.
class IErrorInfo {
 protected:
  // First in the table, before every operation.
  virtual ~IErrorInfo() = default;

 public:
  virtual int GetErrorCode() const = 0;
  virtual const char* GetErrorText() const = 0;
};

class INamedObject {
 protected:
  // First in the table, before every operation.
  virtual ~INamedObject() = default;

 public:
  virtual const char* GetName() = 0;
  virtual void SetName(const char* name) = 0;
};

// A failure with an integer code. Thrown inside the library and by the client
// layers; the library itself reports failures only through IErrorInfo.
class velquora_exception : public std::runtime_error {
 public:
  velquora_exception(int code, const char* message)
      : std::runtime_error(message != nullptr ? message : ""), code(code) {}

  int get_code() const { return code; }

  std::int32_t code;
};

// Enumerations cross the interfaces as 32-bit ints.

enum variable_type : std::int32_t {
  continuous = 0,
  binary = 1,
  integer = 2,
  semicontinuous = 3,
  semiinteger = 4,
};

enum constraint_sense : std::int32_t {
  equal = 0,
  less_equal = 1,
  greater_equal = 2,
};

enum objective_sense : std::int32_t {
  minimize = 0,
  maximize = 1,
};

enum solution_status : std::int32_t {
  invalid_solution = 0,
  optimal = 1,
  feasible = 2,
  infeasible = 3,
  unbounded = 4,
  infeasible_or_unbounded = 5,
  imprecise = 6,
};

enum solve_result : std::int32_t {
  success = 0,
  fail = 1,
  remote_invalid_api_key = 2,
  remote_api_key_not_set = 3,
  remote_time_amount_is_over = 4,
  remote_time_per_calc_violated = 5,
  remote_fail = 6,
};

enum gen_expr_type : std::int32_t {
  constant = 0,
  variable = 1,
  minus = 2,
  plus = 3,
  divide = 4,
  multiply = 5,
  func_square_root = 6,
  func_sqr = 7,
  func_pow = 8,
  func_exp = 9,
  func_log = 10,
  func_log2 = 11,
  func_log10 = 12,
  func_sin = 13,
  func_cos = 14,
  func_tan = 15,
  func_logistic = 16,
  func_tanh = 17,
  func_signpow = 18,
};

// Special values of the integer option that limits the nodes spent completing
// a partial MIP start.
enum MipStartCompletion : std::int32_t {
  AUTO = -1,
  FULL_START_ONLY = -2,
  DISABLED = -3,
};

}  // namespace velquora

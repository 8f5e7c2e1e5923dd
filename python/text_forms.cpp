#include "python/text_forms.h"

#include <cmath>
#include <locale>
#include <sstream>

#include "python/string_utilities.h"

namespace velquorapy {
namespace {

// A stream that writes numbers the same in every locale.
std::ostringstream number_stream() {
  std::ostringstream out;
  out.imbue(std::locale::classic());
  return out;
}

const char* text_or_empty(const char* text) { return text != nullptr ? text : ""; }

// " + " or " - " and the absolute value.
void write_signed(std::ostringstream& out, double value) {
  out << (value > 0 ? " + " : " - ") << std::fabs(value);
}

std::string linear_terms_text(const velquora::LinearExpression& linear) {
  std::ostringstream out = number_stream();
  const int count = linear.get_terms_count();
  for (int i = 0; i < count; ++i) {
    out.precision(3);
    write_signed(out, linear.get_term_coeff(i));
    out << '*' << text_or_empty(linear.get_term_variable(i).get_name());
  }
  // Without terms the constant keeps the stream's default precision.
  const double constant = linear.get_constant();
  if (constant != 0) write_signed(out, constant);
  return out.str();
}

std::string quad_terms_text(const velquora::QuadExpression& quad) {
  std::ostringstream out = number_stream();
  const int count = quad.get_terms_count();
  for (int i = 0; i < count; ++i) {
    out.precision(3);
    write_signed(out, quad.get_term_coeff(i));
    out << '*' << text_or_empty(quad.get_term_variable1(i).get_name()) << '*'
        << text_or_empty(quad.get_term_variable2(i).get_name());
  }
  return out.str();
}

// Both parts share one storage, so both are always written.
std::string expression_text(const velquora::LinearExpression& linear, const velquora::QuadExpression& quad) {
  const std::string linear_text = linear_terms_text(linear);
  const std::string quad_text = quad_terms_text(quad);
  if (linear_text.empty()) return quad_text;
  if (quad_text.empty()) return linear_text;
  return quad_text + " " + linear_text;
}

// An operand inside an operator node: sums and differences in parentheses.
std::string operand_text(const velquora::GeneralExpression& operand) {
  const velquora::gen_expr_type type = operand.get_type();
  const std::string text = to_string(operand);
  return type == velquora::minus || type == velquora::plus ? "(" + text + ")" : text;
}

std::string nary_text(const velquora::GeneralExpression& node, char op) {
  const int count = node.get_expr_count();
  if (count == 0) return std::string();
  std::string text = operand_text(node.get_expr(0));
  for (int i = 1; i < count; ++i) {
    const std::string operand = operand_text(node.get_expr(i));
    if (!operand.empty() && operand[0] == '-') {
      // a + (-b) reads a-b; a * (-b) reads a*(-b)
      text += op == '+' ? operand : "*(" + operand + ")";
    } else {
      text += op;
      text += operand;
    }
  }
  return text;
}

// Reason of a failed solve by its solve_result code; "" for a code without one.
const char* solve_failure_reason(int code) {
  static const char* const reasons[] = {"",
                                        "Local solver fail",
                                        "Invalid X_API_KEY",
                                        "X_API_KEY not set",
                                        "Time for remote solve is over for this X_API_KEY",
                                        "Time for single remote solve is violated",
                                        "Remote solver fail"};
  return code > 0 && code < 7 ? reasons[code] : "";
}

}  // namespace

const char* variable_type_name(velquora::variable_type type) {
  static const char* const names[] = {"Continuous", "Binary", "Integer", "Semicontinuous", "Semiinteger"};
  return type >= 0 && type < 5 ? names[type] : "unknown";
}

const char* solution_status_name(velquora::solution_status status) {
  static const char* const names[] = {"invalid",   "optimal",   "feasible", "infeasible",
                                      "unbounded", "infeasible or unbounded", "imprecise"};
  return status >= 0 && status < 7 ? names[status] : "unknown";
}

const char* iis_status_name(int status) {
  static const char* const names[] = {"unknown", "feasible", "infeasible"};
  return status >= 0 && status < 3 ? names[status] : "unknown";
}

const char* function_name(velquora::gen_expr_type type) {
  static const char* const names[] = {"sqrt", "sqr", "pow",  "exp", "log",      "log2",   "log10",
                                      "sin",  "cos", "tan",  "logistic", "tanh", "signpow"};
  return type >= velquora::func_square_root && type <= velquora::func_signpow
             ? names[type - velquora::func_square_root]
             : "";
}

std::string to_string(const velquora::Variable& variable) {
  std::ostringstream out = number_stream();
  out.precision(3);
  out << variable_type_name(variable.get_type()) << ": " << variable.get_lower_bound() << " <= "
      << text_or_empty(variable.get_name()) << " <= " << variable.get_upper_bound();
  return out.str();
}

std::string to_string(const velquora::LinearExpression& expression) {
  return expression_text(expression, expression.get_quad_part());
}

std::string to_string(const velquora::QuadExpression& expression) {
  return expression_text(expression.get_linear_part(), expression);
}

std::string to_string(const velquora::Constraint& constraint) {
  std::ostringstream out = number_stream();
  if (const char* name = constraint.get_name()) out << name << ": ";
  out.precision(3);
  out << constraint.get_lower_bound() << " <=" << to_string(constraint.get_linear_expression()) << " <= "
      << constraint.get_upper_bound();
  return out.str();
}

std::string to_string(const velquora::GeneralExpression& expression) {
  const velquora::gen_expr_type type = expression.get_type();
  switch (type) {
    case velquora::constant: return format_string("%.15g", expression.get_constant());
    case velquora::variable: return text_or_empty(expression.get_variable().get_name());
    case velquora::plus: return nary_text(expression, '+');
    case velquora::multiply: return nary_text(expression, '*');
    case velquora::minus:
    case velquora::divide:
      return operand_text(expression.get_expr(0)) + (type == velquora::minus ? "-" : "/") +
             operand_text(expression.get_expr(1));
    default: break;
  }
  std::string text = std::string(function_name(type)) + "(" + to_string(expression.get_expr(0));
  if (expression.get_arity() == 2) text += ", " + to_string(expression.get_expr(1));
  return text + ")";
}

std::string to_string(const velquora::GeneralConstraint& constraint) {
  std::string text;
  const char* name = constraint.get_name();
  if (name != nullptr && *name != '\0') text = std::string(name) + ": ";
  return text + text_or_empty(constraint.get_variable().get_name()) + " == " +
         to_string(constraint.get_expression());
}

std::string to_string(const velquora::SolveResult& result) {
  const int code = result.get_solve_result();
  // A failed solve has no values to read.
  if (code != velquora::success) return std::string("Solve is not successful. Reason: ") + solve_failure_reason(code);
  std::ostringstream out = number_stream();
  out.precision(3);
  out << "Solve is successful.\nGap: " << result.get_relative_gap() * 100 << " %.\nSolution is "
      << solution_status_name(result.get_solution_status()) << "\nObjective value: " << result.get_objective_value()
      << "\nBest bound: " << result.get_best_bound();
  return out.str();
}

std::string to_string(const velquora::ComputeIisResult& result) {
  const int code = result.get_compute_iis_result();
  if (code != 0) return std::string("Compute IIS is not successful. Reason: ") + (code == 1 ? "Local solver fail" : "");
  std::ostringstream out = number_stream();
  out.precision(3);
  out << "Compute IIS is successful." << std::endl
      << "Model is " << iis_status_name(result.get_model_status()) << std::endl
      << "Minimal: " << (result.get_minimal() ? "Yes" : "No") << std::endl
      << "Constraints number: " << result.get_num_constraints() << std::endl
      << "Bounds number: " << result.get_num_bounds() << std::endl
      << "Time: " << result.get_compute_iis_time() << " s.";
  return out.str();
}

}  // namespace velquorapy

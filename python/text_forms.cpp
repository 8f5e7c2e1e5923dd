#include "python/text_forms.h"

#include <cmath>
#include <locale>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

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
void write_signed(std::ostringstream& out, double value) { out << (value > 0 ? " + " : " - ") << std::fabs(value); }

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

// The text of a general expression tree, written without recursion: trees
// read from files can be far deeper than the C stack. Each node still
// reads as it would written alone, as below:
// - a function node: its name, "(", operand 0, ", " and operand 1 when the
//   node has two, ")";
// - a sum or product: its operands joined by "+" or "*", where an operand
//   whose text begins with "-" drops the "+" (a-b) or is put in parentheses
//   after the "*" (a*(-b));
// - a difference or quotient: operand 0, "-" or "/", operand 1;
// - an operand of these four that is a sum or difference: in parentheses.
// The separator before an operand thus waits until the operand's first
// character is known.
class GeneralExpressionText {
 public:
  std::string write(const velquora::GeneralExpression& root) {
    start(root, false);
    while (!frames_.empty()) {
      const std::size_t top = frames_.size() - 1;
      if (frames_[top].in_operand) end_operand(top);
      Frame& frame = frames_[top];
      if (frame.next == frame.count) {
        close(frame);
        frames_.pop_back();
        continue;
      }
      const int i = frame.next++;
      frame.in_operand = true;
      begin_operand(top, i);
      velquora::GeneralExpression operand = frames_[top].node.get_expr(i);
      start(std::move(operand), is_operator(frames_[top].type));
    }
    return std::move(out_);
  }

 private:
  struct Frame {
    velquora::GeneralExpression node;
    velquora::gen_expr_type type;
    int count;
    bool wrapped;
    int next = 0;
    bool in_operand = false;
    // A sum's or product's separator before operand next - 1, not yet written.
    bool separator_pending = false;
    // That operand of a product began with "-" and closes with ")".
    bool close_operand = false;
  };

  static bool is_operator(velquora::gen_expr_type type) {
    return type == velquora::plus || type == velquora::multiply || type == velquora::minus || type == velquora::divide;
  }
  static char separator(const Frame& frame) { return frame.type == velquora::plus ? '+' : '*'; }

  // Writes a constant or a variable at once; opens a frame for the others.
  void start(velquora::GeneralExpression node, bool operand_of_operator) {
    const velquora::gen_expr_type type = node.get_type();
    switch (type) {
      case velquora::constant: emit(format_string("%.15g", node.get_constant())); return;
      case velquora::variable: emit(text_or_empty(node.get_variable().get_name())); return;
      default: break;
    }
    const bool wrapped = operand_of_operator && (type == velquora::plus || type == velquora::minus);
    if (wrapped) emit("(");
    int count = 2;
    if (type == velquora::plus || type == velquora::multiply) {
      count = node.get_expr_count();
    } else if (!is_operator(type)) {
      emit(std::string(function_name(type)) + "(");
      count = node.get_arity() == 2 ? 2 : 1;
    }
    frames_.push_back(Frame{std::move(node), type, count, wrapped});
  }

  void begin_operand(std::size_t index, int i) {
    Frame& frame = frames_[index];
    if (i == 0) return;
    switch (frame.type) {
      case velquora::plus:
      case velquora::multiply:
        frame.separator_pending = true;
        pending_.push_back(index);
        break;
      case velquora::minus: emit("-"); break;
      case velquora::divide: emit("/"); break;
      default: emit(", "); break;
    }
  }

  void end_operand(std::size_t index) {
    Frame& frame = frames_[index];
    frame.in_operand = false;
    if (frame.separator_pending) {
      // An empty operand: the separator stands alone.
      frame.separator_pending = false;
      pending_.pop_back();
      emit(std::string(1, separator(frame)));
    } else if (frame.close_operand) {
      frame.close_operand = false;
      out_ += ')';
    }
  }

  void close(const Frame& frame) {
    if (!is_operator(frame.type)) emit(")");
    if (frame.wrapped) emit(")");
  }

  // Appends text, first writing the separators that waited for it.
  void emit(const std::string& text) {
    if (text.empty()) return;
    for (std::size_t k = 0; k < pending_.size(); ++k) {
      Frame& frame = frames_[pending_[k]];
      frame.separator_pending = false;
      // An outer separator is followed by the inner one, never by "-".
      if (k + 1 < pending_.size() || text[0] != '-') {
        out_ += separator(frame);
      } else if (frame.type == velquora::multiply) {
        out_ += "*(";
        frame.close_operand = true;
      }
    }
    pending_.clear();
    out_ += text;
  }

  std::string out_;
  std::vector<Frame> frames_;
  std::vector<std::size_t> pending_;
};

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
  static const char* const names[] = {
      "invalid", "optimal", "feasible", "infeasible", "unbounded", "infeasible or unbounded", "imprecise"};
  return status >= 0 && status < 7 ? names[status] : "unknown";
}

const char* iis_status_name(int status) {
  static const char* const names[] = {"unknown", "feasible", "infeasible"};
  return status >= 0 && status < 3 ? names[status] : "unknown";
}

const char* function_name(velquora::gen_expr_type type) {
  static const char* const names[] = {"sqrt", "sqr", "pow", "exp",      "log",  "log2",   "log10",
                                      "sin",  "cos", "tan", "logistic", "tanh", "signpow"};
  return type >= velquora::func_square_root && type <= velquora::func_signpow ? names[type - velquora::func_square_root]
                                                                              : "";
}

std::string to_string(const velquora::Variable& variable) {
  std::ostringstream out = number_stream();
  out.precision(3);
  out << variable_type_name(variable.get_type()) << ": " << variable.get_lower_bound()
      << " <= " << text_or_empty(variable.get_name()) << " <= " << variable.get_upper_bound();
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
  out << constraint.get_lower_bound() << " <=" << to_string(constraint.get_linear_expression())
      << " <= " << constraint.get_upper_bound();
  return out.str();
}

std::string to_string(const velquora::GeneralExpression& expression) {
  return GeneralExpressionText().write(expression);
}

std::string to_string(const velquora::GeneralConstraint& constraint) {
  std::string text;
  const char* name = constraint.get_name();
  if (name != nullptr && *name != '\0') text = std::string(name) + ": ";
  return text + text_or_empty(constraint.get_variable().get_name()) + " == " + to_string(constraint.get_expression());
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

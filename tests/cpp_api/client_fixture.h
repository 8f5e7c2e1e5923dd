#pragma once

// A library model with a few variables wrapped by the client API, and the
// helpers the client tests share.

#include <gtest/gtest.h>

#include <limits>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "velquora/client/client.h"

namespace velquora::test {

inline constexpr double kInf = std::numeric_limits<double>::infinity();

// The exception `call` throws; a failure of the test when it throws none.
template <class Call>
velquora_exception thrown(Call call) {
  try {
    call();
  } catch (const velquora_exception& e) {
    return e;
  }
  ADD_FAILURE() << "no velquora_exception";
  return velquora_exception(0, "");
}

// A library model (held as users hold it: released, never deleted) and its
// variables x, y, z with bounds [0, 10].
struct ClientModel {
  std::shared_ptr<IModel> model{CreateModel(), release_interface};

  Variable add(const char* name, double lower = 0.0, double upper = 10.0) {
    return Variable(model->AddVariable(continuous, name, lower, upper, 0.0));
  }

  Variable x = add("x");
  Variable y = add("y");
  Variable z = add("z");
};

// Terms of a linear expression by variable name, then its constant.
struct LinearContents {
  std::vector<std::pair<std::string, double>> terms;
  double constant;
  bool operator==(const LinearContents& other) const { return terms == other.terms && constant == other.constant; }
};

inline LinearContents contents(const LinearExpression& e) {
  LinearContents result{{}, e.get_constant()};
  for (int i = 0; i < e.get_terms_count(); ++i)
    result.terms.emplace_back(e.get_term_variable(i).get_name(), e.get_term_coeff(i));
  return result;
}

// Quadratic terms as "x*y" names with coefficients.
inline std::vector<std::pair<std::string, double>> quad_terms(const QuadExpression& q) {
  std::vector<std::pair<std::string, double>> result;
  for (int i = 0; i < q.get_terms_count(); ++i) {
    result.emplace_back(std::string(q.get_term_variable1(i).get_name()) + "*" + q.get_term_variable2(i).get_name(),
                        q.get_term_coeff(i));
  }
  return result;
}

// The tree as text: constants, variable names and type(operands).
inline std::string shape(const GeneralExpression& g) {
  std::ostringstream out;
  switch (g.get_type()) {
    case constant: out << g.get_constant(); return out.str();
    case variable: return g.get_variable().get_name();
    case plus: out << "plus("; break;
    case multiply: out << "mul("; break;
    case minus: out << "minus("; break;
    case divide: out << "div("; break;
    default: out << "f" << g.get_type() << "(";
  }
  for (int i = 0; i < g.get_expr_count(); ++i) out << (i > 0 ? "," : "") << shape(g.get_expr(i));
  return out.str() + ")";
}

inline std::ostream& operator<<(std::ostream& out, const LinearContents& c) {
  for (const auto& [name, coeff] : c.terms) out << coeff << " " << name << " + ";
  return out << c.constant;
}

}  // namespace velquora::test

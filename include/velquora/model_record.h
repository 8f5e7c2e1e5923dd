#pragma once

// The plain record through which a whole model travels between the model
// object and the file readers and writers. Names are ids of the process-wide
// names holder (-1 = no name); variable references are positions in
// `Model::variables`. They live in their own namespace: the client API's
// value classes of the same names sit in namespace velquora.

#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace velquora::record {

struct LinearTerm {
  std::int32_t index = 0;
  double coefficient = 0.0;
};

struct QuadTerm {
  std::int32_t index1 = 0;
  std::int32_t index2 = 0;
  double coefficient = 0.0;
};

struct LinearTerms {
  std::vector<LinearTerm> linear;
  std::vector<QuadTerm> quadratic;
  double constant = 0.0;
  std::int32_t name_id = -1;
};

struct Constraint {
  double lower = -std::numeric_limits<double>::infinity();
  double upper = std::numeric_limits<double>::infinity();
  LinearTerms expression;
  // Any negative value marks a plain constraint.
  std::int32_t indicator_variable = -1;
  std::uint8_t indicator_value = 1;
};

struct Variable {
  std::int32_t type = 0;
  double lower = 0.0;
  double upper = std::numeric_limits<double>::infinity();
  std::int32_t name_id = -1;
};

// Payload of one expression node: the constant of a type-0 node, the variable
// position of a type-1 node (the other half zero), all bits zero otherwise.
union GenExprValue {
  double constant;
  std::int32_t variable;
};
static_assert(sizeof(GenExprValue) == 8, "node payload is 8 bytes");

struct GenExprItem {
  std::int32_t type = 0;
  std::int32_t parent = -1;
  GenExprValue value{0.0};

  static GenExprItem make_constant(std::int32_t parent, double constant) {
    GenExprItem item;
    item.parent = parent;
    item.value.constant = constant;
    return item;
  }
  static GenExprItem make_variable(std::int32_t parent, std::int32_t position) {
    GenExprItem item;
    item.type = 1;
    item.parent = parent;
    item.value.constant = 0.0;  // zeroes all 8 bytes first
    item.value.variable = position;
    return item;
  }
  static GenExprItem make_operation(std::int32_t type, std::int32_t parent) {
    GenExprItem item;
    item.type = type;
    item.parent = parent;
    return item;
  }
};

// One general constraint: `variable` bound to the tree in `nodes`, flattened
// in pre-order (root first, each operand's subtree before the next operand).
struct GeneralConstraintItem {
  std::string name;
  std::vector<GenExprItem> nodes;
  std::int32_t variable = -1;
};

struct SosEntry {
  std::int32_t index = 0;
  double weight = 0.0;
};

struct SosRecord {
  std::int32_t name_id = -1;
  std::int16_t type = 1;
  std::vector<SosEntry> entries;
};

struct Model {
  std::string name;
  std::string source_path;
  LinearTerms objective;
  std::int32_t sense = 0;
  std::vector<GeneralConstraintItem> general_constraints;
  std::vector<Constraint> constraints;
  std::vector<Variable> variables;
  std::vector<SosRecord> sos;
  std::int32_t indicator_count = 0;

  // Readers append large models without reallocating.
  Model() {
    constraints.reserve(65536);
    variables.reserve(262144);
    sos.reserve(1024);
  }
  Model(const Model&) = default;
  Model& operator=(const Model&) = default;
  Model(Model&&) = default;
  Model& operator=(Model&&) = default;
  ~Model() = default;
};

}  // namespace velquora::record

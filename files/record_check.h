#pragma once

// Checks of a plain model record that arrives from outside the builder (a
// caller of the import/export object, a file reader): every position it
// holds must name an element of the same record.

#include <cstddef>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

// The flat tree of one general constraint, indexes only: the bound variable
// and every variable node name a column, every node type is known, the first
// node is the only root and every other node's parent is an earlier node.
bool general_constraint_indexes_valid(const record::GeneralConstraintItem& item, std::size_t columns);

// The tree's shape beyond its indexes: operands hang only below operation
// nodes, and a node takes no more operands than its type has. Only for an
// item whose indexes are valid.
bool general_constraint_shape_valid(const record::GeneralConstraintItem& item);

// Every position in the record: linear and quadratic terms, indicator
// variables, general constraints (as above, an empty node list allowed) and
// SOS entries.
bool record_indexes_valid(const record::Model& model);

}  // namespace velquora::cpp_impl

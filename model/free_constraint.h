#pragma once

#include <memory>

#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelBuilder;

// A constraint that is no row of a model: its record, and the model whose
// variable positions its terms hold (empty while it refers to none). The
// binding lives with the record so that the constraint handle and all of its
// expression views share it: binding one view binds them all.
struct FreeConstraint : record::Constraint {
  std::shared_ptr<ModelBuilder> builder;
};

}  // namespace velquora::cpp_impl

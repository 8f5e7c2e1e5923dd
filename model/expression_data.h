#pragma once

// The data behind expression handles. Linear and quadratic handles are thin
// views over one shared data object, whose terms are its own or live in the
// model (the objective, a constraint row) or in a free-standing constraint.

#include <cstdint>
#include <memory>

#include "model/free_constraint.h"
#include "velquora/model_record.h"

namespace velquora::cpp_impl {

class ModelBuilder;

struct expr_data {
  // Where the terms live.
  enum expr_storage : std::int32_t {
    own = 0,                // `terms` below
    objective = 1,          // the objective of the bound builder's record
    model_row = 2,          // the row at `row` of the bound builder
    constraint_record = 3,  // the record held by `constraint`
  };

  // The model the terms refer to; empty = not bound. For a free-standing
  // constraint record the binding is the record's own (see bound_model).
  std::shared_ptr<ModelBuilder> builder;
  record::LinearTerms terms;
  std::shared_ptr<FreeConstraint> constraint;
  std::int32_t storage = own;
  std::int32_t row = -1;

  // The binding that holds for this data: the record's for a view of a
  // free-standing constraint, `builder` otherwise. Binding goes one way:
  // once set it stays.
  std::shared_ptr<ModelBuilder>& bound_model() {
    return storage == constraint_record && constraint ? constraint->builder : builder;
  }
};

// New data objects: own terms (unbound), a view of the objective, of a model
// row, of a free-standing constraint record.
std::shared_ptr<expr_data> make_own_data();
std::shared_ptr<expr_data> make_objective_data(std::shared_ptr<ModelBuilder> builder);
std::shared_ptr<expr_data> make_row_data(std::shared_ptr<ModelBuilder> builder, std::int32_t row);
std::shared_ptr<expr_data> make_record_data(std::shared_ptr<FreeConstraint> record);

// The term store of a data object; kBadIndexMessage / kRemovedMessage for a
// view of a row that is out of range or removed; null for an unknown storage.
record::LinearTerms* expr_data_terms(expr_data& data);
// The same without failing: null also for a row that is out of range or
// removed.
record::LinearTerms* resolvable_terms(expr_data& data);

}  // namespace velquora::cpp_impl

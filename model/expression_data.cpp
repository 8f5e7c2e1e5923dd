/*
 * Creates the shared data objects behind expression handles and finds where their terms live. Each
 * factory sets the storage kind and only the link that kind needs: own data has none, an objective
 * or row view holds the builder, and a record view holds the free-standing constraint.
 * expr_data_terms picks the term store from that kind. resolvable_terms first checks that a row
 * view still names a live row.
 */
#include "model/expression_data.h"

#include <utility>

#include "model/model_builder.h"

namespace velquora::cpp_impl {

using storage_kind = expr_data::expr_storage;

std::shared_ptr<expr_data> make_own_data() { return std::make_shared<expr_data>(); }

std::shared_ptr<expr_data> make_objective_data(std::shared_ptr<ModelBuilder> builder) {
  auto data = std::make_shared<expr_data>();
  data->builder = std::move(builder);
  data->storage = storage_kind::objective;
  return data;
}

std::shared_ptr<expr_data> make_row_data(std::shared_ptr<ModelBuilder> builder, std::int32_t row) {
  auto data = std::make_shared<expr_data>();
  data->builder = std::move(builder);
  data->storage = storage_kind::model_row;
  data->row = row;
  return data;
}

std::shared_ptr<expr_data> make_record_data(std::shared_ptr<FreeConstraint> record) {
  auto data = std::make_shared<expr_data>();
  data->constraint = std::move(record);
  data->storage = storage_kind::constraint_record;
  return data;
}

record::LinearTerms* expr_data_terms(expr_data& data) {
  switch (data.storage) {
    case storage_kind::own: return &data.terms;
    // A view with no builder gives null, and ExpressionImplBase::terms() turns that null into
    // kInvalidExpressionMessage.
    case storage_kind::objective: return data.builder ? &data.builder->model->objective : nullptr;
    case storage_kind::model_row:
      return data.builder ? &data.builder->get_constraint_record(data.row).expression : nullptr;
    case storage_kind::constraint_record: return data.constraint ? &data.constraint->expression : nullptr;
    default: return nullptr;
  }
}

record::LinearTerms* resolvable_terms(expr_data& data) {
  // This check comes first so that a row that is removed or out of range gives null here, where
  // expr_data_terms would raise its error instead.
  if (data.storage == storage_kind::model_row && (!data.builder || !data.builder->constraints.is_live(data.row))) {
    return nullptr;
  }
  return expr_data_terms(data);
}

}  // namespace velquora::cpp_impl

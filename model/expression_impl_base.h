#pragma once

// What the linear and the quadratic expression handles share: the data object
// they view, the handle's own term indexes, and the operations on terms.
// Operations throw velquora_exception; each handle runs them through its own
// error boundary.

#include <cstdint>
#include <memory>

#include "model/expression_data.h"
#include "model/term_positions.h"

namespace velquora {
class IVariable;
}

namespace velquora::cpp_impl {

class ModelBuilder;
class VariableImpl;

class ExpressionImplBase {
 public:
  using expr_data = cpp_impl::expr_data;

  explicit ExpressionImplBase(std::shared_ptr<expr_data> data);

  std::shared_ptr<expr_data> shared_data;

 protected:
  // The terms the data designates; kBadIndexMessage / kRemovedMessage for a
  // removed or invalid row.
  record::LinearTerms& terms();
  // The builder the data is bound to, or null.
  ModelBuilder* model() const;

  // kBadTermIndexMessage unless 0 <= index < size.
  static void check_term_index(int index, std::size_t size);
  // A new handle on the variable at `position` of the bound model;
  // kRemovedTermVariableMessage when it is removed, kBadIndexMessage when the
  // model has no such position.
  IVariable* term_variable(std::int32_t position);
  // `position` of a term's variable; kRemovedTermVariableMessage when it is
  // removed, whose position may read as another variable's.
  std::int32_t term_position(std::int32_t position);

  void add_linear_term(const IVariable* variable, double coefficient);
  void add_quad_term(const IVariable* first, const IVariable* second, double coefficient);
  void remove_linear_term(int index);
  void remove_quad_term(int index);
  // Removes the first linear term of the variable;
  // kInvalidRemovedVariableMessage for a null or foreign handle.
  void remove_variable(const IVariable* variable);

  // mult times the linear terms and the constant of `source`.
  void add_linear_part(expr_data& source, double mult);
  // mult times the quadratic terms of `source`.
  void add_quad_part(expr_data& source, double mult);

  // Removes every term of a variable that was removed from the model.
  void drop_removed_linear_terms();
  void drop_removed_quad_terms();

  // The name of the terms (the objective's or the constraint's for views).
  const char* name();
  void set_name(const char* name);

  // New own data with copies of the terms, bound to the same model.
  std::shared_ptr<expr_data> free_copy();

 private:
  // Binds the data to `variable`'s model when unbound; kOtherModelMessage for a
  // variable of another model.
  void bind_to_model_of(const VariableImpl& variable);
  // Binds the data to the model of `source` when unbound; kOtherModelMessage
  // when bound to another model and `source` has `count` terms to give.
  void bind_to_model_of(expr_data& source, std::size_t count);

  // The handle's indexes of its linear variables and quadratic pairs.
  TermPositions<record::LinearTerm> linear_positions_;
  TermPositions<record::QuadTerm> quad_positions_;
};

}  // namespace velquora::cpp_impl

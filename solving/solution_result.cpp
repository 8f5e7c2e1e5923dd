/*
 * Answers questions about a solution whose values are keyed by name. expression_value adds up an
 * expression's constant, linear and quadratic terms, and looks up each term's variable through the
 * model the expression is bound to, then by that variable's name. place_by_name builds an array in
 * model order by turning each name into a store position and then into a visible index.
 */
#include "solving/solution_result.h"

#include "model/linear_expression_impl.h"
#include "model/quad_expression_impl.h"
#include "velquora/names_holder.h"

namespace velquora::cpp_impl {

namespace {

// The value of the variable at record position `position` of `model`, by its
// name.
double term_variable_value(ModelBuilder* model, std::int32_t position, const SolutionValueMap& values) {
  // A null model means the expression is bound to no model; in that case, as with a variable that
  // is no longer live, the value cannot be found.
  if (model == nullptr || !model->variables.is_live(position)) {
    throw_catalog_error(kRemovedExpressionVariableMessage);
  }
  return value_by_name(values, model->get_variable_name(position));
}

double expression_value(const ExpressionImplBase* expression, const SolutionValueMap& values) {
  if (expression == nullptr || !expression->shared_data) throw_catalog_error(kInvalidExpressionMessage);
  expr_data& data = *expression->shared_data;
  // A null result means the expression's data cannot be turned into terms, and it is rejected as
  // invalid.
  const record::LinearTerms* terms = resolvable_terms(data);
  if (terms == nullptr) throw_catalog_error(kInvalidExpressionMessage);
  ModelBuilder* model = data.bound_model().get();
  double sum = 0.0;
  for (const record::LinearTerm& term : terms->linear) {
    sum += term.coefficient * term_variable_value(model, term.index, values);
  }
  for (const record::QuadTerm& term : terms->quadratic) {
    const double first = term_variable_value(model, term.index1, values);
    const double second = term_variable_value(model, term.index2, values);
    sum += second * first * term.coefficient;
  }
  // For example, 2x + 3xy + 1 with x = 1 and y = 2 gives 2 + 6 + 1 = 9.
  return sum + terms->constant;
}

template <class Record>
void place_by_name(std::vector<double>& buffer, ElementStore<Record>& store, const SolutionValueMap& map) {
  // Elements that have no entry in the map keep 0.0.
  buffer.assign(static_cast<std::size_t>(store.count()), 0.0);
  for (const auto& [name, value] : map) {
    const std::int32_t position = store.find(name);
    // Names the store does not know (a negative position) and positions beyond visible_index are
    // skipped rather than treated as errors.
    if (position < 0 || static_cast<std::size_t>(position) >= store.visible_index.size()) continue;
    const std::int32_t index = store.visible_index[static_cast<std::size_t>(position)];
    // A negative visible index (an element with no slot in the array) is skipped.
    if (index >= 0 && static_cast<std::size_t>(index) < buffer.size()) buffer[static_cast<std::size_t>(index)] = value;
  }
}

}  // namespace

double value_by_name(const SolutionValueMap& map, const char* name) {
  if (name == nullptr) return 0.0;
  const auto found = map.find(name);
  return found != map.end() ? found->second : 0.0;
}

double linear_expression_value(const ILinearExpression* expression, const SolutionValueMap& values) {
  // A handle from another implementation casts to null, which expression_value rejects with
  // kInvalidExpressionMessage.
  return expression_value(dynamic_cast<const LinearExpressionImpl*>(expression), values);
}

double quad_expression_value(const IQuadExpression* expression, const SolutionValueMap& values) {
  return expression_value(dynamic_cast<const QuadExpressionImpl*>(expression), values);
}

void fill_model_array(std::vector<double>& buffer, ModelBuilder& model, const SolutionValueMap& map,
                      ResultArray array) {
  // Dual values follow the constraints; values and reduced costs both follow the variables.
  if (array == ResultArray::duals) {
    place_by_name(buffer, model.constraints, map);
  } else {
    place_by_name(buffer, model.variables, map);
  }
}

}  // namespace velquora::cpp_impl

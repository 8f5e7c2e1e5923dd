/*
 * These public factories create free-standing expressions. Each returns a new handle over fresh
 * own-storage data with no model bound; the data binds to a model when the first variable or bound
 * expression is added.
 */
#include "model/expression_data.h"
#include "model/linear_expression_impl.h"
#include "model/quad_expression_impl.h"
#include "velquora/factories.h"

using velquora::cpp_impl::LinearExpressionImpl;
using velquora::cpp_impl::make_own_data;
using velquora::cpp_impl::QuadExpressionImpl;

velquora::ILinearExpression* CreateLinearExpression() { return new LinearExpressionImpl(make_own_data()); }

velquora::IQuadExpression* CreateQuadExpression() { return new QuadExpressionImpl(make_own_data()); }

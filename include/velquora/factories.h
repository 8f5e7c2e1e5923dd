/*
 * Exported entry points that make the library's objects for outside callers: a model, empty linear
 * and quadratic expressions, general expression nodes, free-standing constraints, general
 * constraints and a rebuilt remote result. They live outside the velquora namespace, so callers
 * name them unqualified. They use the interfaces from the headers included here.
 */
#pragma once

// Exported factories (C++ linkage, global namespace). Every object returned is
// owned by the caller and destroyed by its Release.

#include "velquora/base.h"
#include "velquora/constraint.h"
#include "velquora/export.h"
#include "velquora/general_constraint.h"
#include "velquora/general_expression.h"
#include "velquora/linear_expression.h"
#include "velquora/model.h"
#include "velquora/quad_expression.h"
#include "velquora/solve_result.h"
#include "velquora/variable.h"

// Declared as returning IModel; the bulk IMatrixModel operations derive from that interface but
// are not part of this return type.
VELQUORA_API velquora::IModel* CreateModel();

VELQUORA_API velquora::ILinearExpression* CreateLinearExpression();
VELQUORA_API velquora::IQuadExpression* CreateQuadExpression();

// Each overload builds one node, from a type alone, a constant, a variable, or a whole linear or
// quadratic expression.
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(velquora::gen_expr_type type);
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(double value);
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(const velquora::IVariable* variable);
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(const velquora::ILinearExpression* expression);
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(const velquora::IQuadExpression* expression);
// Operator nodes take nodes already built, so a tree is assembled from its leaves upward.
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(velquora::gen_expr_type type,
                                                                   const velquora::IGeneralExpression* operand);
VELQUORA_API velquora::IGeneralExpression* CreateGeneralExpression(velquora::gen_expr_type type,
                                                                   const velquora::IGeneralExpression* first,
                                                                   const velquora::IGeneralExpression* second);

// Makes a constraint that belongs to no model; IModel::AddConstraint(const IConstraint*, name)
// places it in one.
VELQUORA_API velquora::IConstraint* CreateConstraint(velquora::ILinearExpression* expression,
                                                     velquora::constraint_sense sense, double rhs);
VELQUORA_API velquora::IConstraint* CreateConstraint(velquora::IQuadExpression* expression,
                                                     velquora::constraint_sense sense, double rhs);

// The variable is to equal the expression; IModel::AddGeneralConstraintObject puts the result in a
// model.
VELQUORA_API velquora::IGeneralConstraint* CreateGeneralConstraint(const velquora::IGeneralExpression* expression,
                                                                   const velquora::IVariable* variable,
                                                                   const char* name);

// Rebuilds the result of an earlier remote calculation from its identifier;
// never null.
VELQUORA_API velquora::ISolveResult* CreateSolveResult(const char* calc_uid, const char* names_mapping_file);

#pragma once

// Which model a handle belongs to, for a program that keeps its threads off
// a model while one of them runs a long operation on it (the Python module
// does): a key that only compares. A model and every handle of its contents
// (variables, rows, the objective, general constraints and the expressions
// bound to them) give one key; a handle that belongs to no model (a free
// expression or constraint whose terms name no variable yet), or an object
// the library did not make, gives null. A read or Clear gives the model new
// contents and a new key: handles made before keep the old one, whose
// contents the model no longer touches.

#include "velquora/export.h"

namespace velquora {

class IConstraint;
class IGeneralConstraint;
class IGeneralExpression;
class ILinearExpression;
class IModel;
class IQuadExpression;
class IVariable;

VELQUORA_API const void* model_key(const IModel* model);
VELQUORA_API const void* model_key(const IVariable* variable);
VELQUORA_API const void* model_key(const IConstraint* constraint);
VELQUORA_API const void* model_key(const ILinearExpression* expression);
VELQUORA_API const void* model_key(const IQuadExpression* expression);
VELQUORA_API const void* model_key(const IGeneralExpression* expression);
VELQUORA_API const void* model_key(const IGeneralConstraint* constraint);

}  // namespace velquora

#pragma once

// The methods of the Python class Model, concern by concern: bind_model
// (bind_model.cpp) makes the class and registers them in this order. Methods
// of one name keep their relative order across the concerns (pybind11 tries
// overloads in the order they were registered): "remove" takes a
// constraint, a variable, then a general constraint.

// Standard containers cross some methods (the variable lists return a
// vector): every unit of the class converts them with the same casters.
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>

#include "python/python_model.h"

namespace velquorapy {

using PyModel = PythonModel<velquora::Model>;
using ModelClass = pybind11::class_<PyModel>;

void bind_model_files(ModelClass& cls);       // read and write, LP or MPS
void bind_model_parameters(ModelClass& cls);  // options by name and type
void bind_model_constraints(ModelClass& cls);
void bind_model_variables(ModelClass& cls);  // single ones and lists
void bind_model_objective(ModelClass& cls);
void bind_model_solving(ModelClass& cls);  // local and remote, start values, logs
void bind_model_general_constraints(ModelClass& cls);

}  // namespace velquorapy

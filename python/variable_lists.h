#pragma once

// Lists of variables named from a prefix and an index list: item 3 of
// prefix "x" gives "x_3", the tuple (1, 2) gives "x_1_2". Bounds come once
// for all variables or as one list item per index; the sizes are checked
// before the first variable is added.

#include <pybind11/pybind11.h>

#include <velquora/base.h>

namespace velquora {
class Model;
}

namespace velquorapy {

template <class T>
class PythonModel;
using PyModel = PythonModel<velquora::Model>;

pybind11::list add_var_list(PyModel& model, const pybind11::list& indices, const pybind11::list& lb,
                            const pybind11::list& ub, velquora::variable_type type, const char* name);
pybind11::list add_var_list(PyModel& model, const pybind11::list& indices, double lb, double ub,
                            velquora::variable_type type, const char* name);
pybind11::list add_var_list(PyModel& model, const pybind11::list& indices, double lb, const pybind11::list& ub,
                            velquora::variable_type type, const char* name);
pybind11::list add_var_list(PyModel& model, const pybind11::list& indices, const pybind11::list& lb, double ub,
                            velquora::variable_type type, const char* name);

}  // namespace velquorapy

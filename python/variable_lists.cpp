/*
 * Adds one variable per item of an index list, named from the prefix, "_" and each index, with
 * tuple items joined in order. The four add_var_list overloads first check each bound list against
 * the index count, then hand add_variables a bound source per side: a list read by position or one
 * value for all. add_variables builds each name, reads the bounds at the same position, adds the
 * variable through naming_call and collects the results in the returned list.
 */
#include "python/variable_lists.h"

#include <string>

#include "python/argument_errors.h"
#include "python/checked_arguments.h"
#include "python/naming_call.h"
#include "velquora/client/client.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// Converts item i of the bound list on each call, so a bad item raises only when its variable is
// reached, with the error naming the argument; it keeps a reference to the list, which must
// outlive it.
struct BoundPerIndex {
  const py::list& list;
  const char* argument;
  double at(std::size_t i) const { return cast_item<Real>(list[i], argument, "float"); }
};

// Gives the same bound at every position.
struct BoundForAll {
  double value;
  double at(std::size_t) const { return value; }
};

// Appends "_" and the index in decimal: prefix "x" with item 3 gives "x_3", and the tuple (1, 2)
// gives "x_1_2"; an index that is not a 32-bit int raises with the argument named as written.
void append_index(std::string& name, py::handle item) {
  name += '_';
  name += std::to_string(cast_item<int>(item, "indicies", "a 32-bit int"));
}

template <typename Lower, typename Upper>
py::list add_variables(PyModel& model, const py::list& indices, Lower lower, Upper upper, velquora::variable_type type,
                       const char* prefix) {
  py::list variables;
  for (std::size_t i = 0; i < indices.size(); ++i) {
    std::string name = prefix;
    // Held: converting an index may run Python code that changes the list.
    const py::object item = indices[i];
    if (py::isinstance<py::tuple>(item)) {
      for (py::handle element : item) append_index(name, element);
    } else {
      append_index(name, item);
    }
    // The upper bound is converted before the lower, so when both items are bad the error names
    // "ub".
    const double ub = upper.at(i);
    const double lb = lower.at(i);
    variables.append(naming_call([&] { return model.add_variable(lb, ub, 0.0, type, name.c_str()); }, model));
  }
  return variables;
}

// Runs before any variable is added, so a size mismatch leaves the model unchanged.
void check_lower(const py::list& indices, const py::list& lb) {
  if (indices.size() != lb.size()) throw_index_lower_size_mismatch();
}

void check_upper(const py::list& indices, const py::list& ub) {
  if (indices.size() != ub.size()) throw_index_upper_size_mismatch();
}

}  // namespace

py::list add_var_list(PyModel& model, const py::list& indices, const py::list& lb, const py::list& ub,
                      velquora::variable_type type, const char* name) {
  check_lower(indices, lb);
  check_upper(indices, ub);
  return add_variables(model, indices, BoundPerIndex{lb, "lb"}, BoundPerIndex{ub, "ub"}, type, name);
}

py::list add_var_list(PyModel& model, const py::list& indices, double lb, double ub, velquora::variable_type type,
                      const char* name) {
  return add_variables(model, indices, BoundForAll{lb}, BoundForAll{ub}, type, name);
}

py::list add_var_list(PyModel& model, const py::list& indices, double lb, const py::list& ub,
                      velquora::variable_type type, const char* name) {
  check_upper(indices, ub);
  return add_variables(model, indices, BoundForAll{lb}, BoundPerIndex{ub, "ub"}, type, name);
}

py::list add_var_list(PyModel& model, const py::list& indices, const py::list& lb, double ub,
                      velquora::variable_type type, const char* name) {
  check_lower(indices, lb);
  return add_variables(model, indices, BoundPerIndex{lb, "lb"}, BoundForAll{ub}, type, name);
}

}  // namespace velquorapy

/*
 * Exposes the library's two result types to Python as SolveResult and MatrixSolveResult. Each one
 * is built from the uid of an earlier remote calculation and a name mapping file. The constructor
 * runs inside a lambda handed to released, and pybind11 moves the returned value into the new
 * Python object. Scalar getters are bound as they are. Getters that take names or file paths go
 * through checked, so NaN and embedded NUL are refused before the library sees them. The matrix
 * result's three vectors are copied into new numpy arrays by one shared template.
 */
#include <pybind11/numpy.h>

#include <algorithm>
#include <string>

#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/interpreter_lock.h"
#include "python/repr_text.h"
#include "python/value_holder.h"
#include "velquora/client/client.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::MatrixSolveResult;
using velquora::SolveResult;

namespace {

// A copy of the library's array, so it outlives the result.
template <typename Getter>
py::array_t<double> vector_copy(const MatrixSolveResult& result, Getter getter) {
  // count starts at zero, so a getter that leaves it untouched still yields an empty array.
  std::size_t count = 0;
  // getter is a pointer to a const member function that returns the library's buffer and writes
  // its length through the pointer it is given.
  const double* values = (result.*getter)(&count);
  // Both a null buffer and a zero length give a length-0 float64 array rather than None, so
  // callers can always use len() and numpy operations on the result.
  if (values == nullptr || count == 0) return py::array_t<double>(0);
  // numpy sizes are signed, hence the cast; with count 3 this allocates a contiguous array of
  // three doubles.
  py::array_t<double> array(static_cast<py::ssize_t>(count));
  // The array is freshly allocated and contiguous, so its mutable buffer can take a flat copy of
  // count values.
  std::copy(values, values + count, array.mutable_data());
  return array;
}

// The result of an earlier remote calculation; the service is asked without
// the interpreter lock.
template <typename Result>
Result from_calculation(const Name& calc_uid, const FilePath& name_mapping_file) {
  // Name and FilePath are converted and checked by their casters before this call. A NUL in
  // calc_uid therefore raises ValueError without any request being made.
  return released([&] { return Result(calc_uid, name_mapping_file); });
}

}  // namespace

// Per bindings.h, this runs second, after the enumerations.
void bind_solve_result(py::module_& module) {
  // pybind11 tries overloads of one name in the order they are defined. For get_variable_value, a
  // Variable argument matches the first overload. A str or bytes argument fails that overload and
  // falls through to the Name one. For get_reduced_cost and get_dual_value the order is reversed,
  // which still works: the Name caster accepts only str or bytes, so an object argument moves on.
  // The two get_expression_value overloads have no py::arg, so their parameter can only be passed
  // by position.
  ValueClass<SolveResult>(module, "SolveResult", "Результат расчета")
      .def(py::init(&from_calculation<SolveResult>), py::arg("calc_uid"), py::arg("name_mapping_file"))
      .def("__repr__", [](const SolveResult& result) { return repr_text(result, "SolveResult"); })
      .def("get_solve_result", &SolveResult::get_solve_result,
           "Получает статус процесса расчетов\n\n        :return: значение статуса")
      .def("get_relative_gap", &SolveResult::get_relative_gap,
           "Получает точность решения в процентах\n\n        :return: точность решения в процентах")
      .def("get_objective_value", &SolveResult::get_objective_value,
           "Получает значение целевой функции\n\n        :return: значение целевой функции")
      .def("get_solution_status", &SolveResult::get_solution_status,
           "Получает статус модели в итоге расчета\n\n        :return: значение статуса")
      .def("get_solve_time", &SolveResult::get_solve_time,
           "Получает общее время решения\n\n        :return: общее время решения [сек]")
      .def("get_best_bound", &SolveResult::get_best_bound,
           "Получает значение граничной (двойственной) функции\n\n        :return: значение "
           "граничной (двойственной) функции")
      .def("get_nodes_count", &SolveResult::get_nodes_count,
           "Получает количество обработанных узлов дерева решений\n\n        :return: количество "
           "обработанных узлов")
      .def("get_iterations_count", &SolveResult::get_iterations_count,
           "Получает количество итераций, проведенных в процессе расчета\n\n        :return: "
           "количество итераций")
      .def("get_variable_value",
           py::overload_cast<const velquora::Variable&>(&SolveResult::get_variable_value, py::const_), py::arg("var"),
           "Получает значение переменной в решении\n\n        :param var: объект переменной\n     "
           "   :return: значение переменной в решении")
      .def("get_variable_value",
           checked<SolveResult>(py::overload_cast<const char*>(&SolveResult::get_variable_value, py::const_)),
           py::arg("var_name"),
           "Получает значение переменной в решении по имени\n\n        :param var_name: имя "
           "переменной\n        :return: значение переменной в решении")
      .def("get_reduced_cost",
           checked<SolveResult>(py::overload_cast<const char*>(&SolveResult::get_reduced_cost, py::const_)),
           py::arg("var_name"),
           "Получает значение reduced cost в решении по имени\n\n        :param var_name: имя "
           "переменной\n        :return: значение reduced cost в решении")
      .def("get_reduced_cost", py::overload_cast<const velquora::Variable&>(&SolveResult::get_reduced_cost, py::const_),
           py::arg("variable"),
           "Получает значение reduced cost в решении \n\n        :param variable: переменная\n   "
           "     :return: значение reduced cost в решении")
      .def("get_dual_value", py::overload_cast<const velquora::Constraint&>(&SolveResult::get_dual_value, py::const_),
           py::arg("constraint"),
           "Получает значение dual value\n\n        :param constraint: ограничение\n        "
           ":return: значение dual value в решении")
      .def("get_dual_value",
           checked<SolveResult>(py::overload_cast<const char*>(&SolveResult::get_dual_value, py::const_)),
           py::arg("constraint_name"),
           "Получает значение dual value по имени ограниения\n\n        :param constraint_name: "
           "имя ограничения\n        :return: значение dual value в решении")
      .def("get_expression_value",
           py::overload_cast<const velquora::QuadExpression&>(&SolveResult::get_expression_value, py::const_),
           "Получает значение выражения\n\n        :param expr: объект выражения\n        "
           ":return: значение выражения")
      .def("get_expression_value",
           py::overload_cast<const velquora::LinearExpression&>(&SolveResult::get_expression_value, py::const_),
           "Получает значение выражения\n\n        :param expr: объект выражения\n        "
           ":return: значение выражения")
      .def("write_solution", checked<SolveResult, FilePath>(&SolveResult::write_solution), py::arg("file_name"),
           "Записывает решение в файл\n\n        :param file_name: путь к файлу решения для "
           "записи");
}

// Per bindings.h, this runs late, after the matrix model.
void bind_matrix_solve_result(py::module_& module) {
  // Carries the same scalar getters as SolveResult but has no lookups by variable, constraint or
  // name; per-item values come only through the three vector getters.
  ValueClass<MatrixSolveResult>(module, "MatrixSolveResult", "Результат расчета матричной модели")
      .def(py::init(&from_calculation<MatrixSolveResult>), py::arg("calc_uid"), py::arg("name_mapping_file"))
      .def("__repr__", [](const MatrixSolveResult& result) { return repr_text(result, "MatrixSolveResult"); })
      .def("get_solve_result", &MatrixSolveResult::get_solve_result,
           "Получает статус процесса расчетов\n\n                :return: значение статуса")
      .def("get_relative_gap", &MatrixSolveResult::get_relative_gap,
           "Получает точность решения в процентах\n\n                :return: точность решения в "
           "процентах")
      .def("get_objective_value", &MatrixSolveResult::get_objective_value,
           "Получает значение целевой функции\n\n                :return: значение целевой "
           "функции")
      .def("get_solution_status", &MatrixSolveResult::get_solution_status,
           "Получает статус модели в итоге расчета\n\n                    :return: значение "
           "статуса")
      .def("get_solve_time", &MatrixSolveResult::get_solve_time,
           "Получает общее время решения\n\n                :return: общее время решения [сек]")
      .def("get_best_bound", &MatrixSolveResult::get_best_bound,
           "Получает значение граничной (двойственной) функции\n\n                  :return: "
           "значение граничной (двойственной) функции")
      .def("get_nodes_count", &MatrixSolveResult::get_nodes_count,
           "Получает количество обработанных узлов дерева решений\n\n                  :return: "
           "количество обработанных узлов")
      .def("get_iterations_count", &MatrixSolveResult::get_iterations_count,
           "Получает количество итераций, проведенных в процессе расчета\n\n                 "
           ":return: количество итераций")
      .def("write_solution", checked<MatrixSolveResult, FilePath>(&MatrixSolveResult::write_solution),
           py::arg("file_name"),
           "Записывает решение в файл\n\n                :param file_name: путь к файлу решения "
           "для записи")
      .def(
          "get_solution_vector",
          [](const MatrixSolveResult& result) { return vector_copy(result, &MatrixSolveResult::get_solution_vector); },
          "Получает вектор значений переменных\n\n                :return: вектор переменных")
      .def(
          "get_reduced_costs_vector",
          [](const MatrixSolveResult& result) {
            // Each call makes a new array, so two calls never share memory and writing into one
            // leaves the result unchanged.
            return vector_copy(result, &MatrixSolveResult::get_reduced_costs_vector);
          },
          "Получает reduced costs вектор\n\n                :return: вектор reduced costs ")
      .def(
          "get_dual_values_vector",
          [](const MatrixSolveResult& result) {
            // Same copying path as the two vectors above; an empty or absent buffer gives a
            // length-0 array.
            return vector_copy(result, &MatrixSolveResult::get_dual_values_vector);
          },
          "Получает dual values вектор\n\n                :return: вектор dual values");
}

}  // namespace velquorapy

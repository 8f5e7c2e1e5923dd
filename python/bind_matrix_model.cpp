/*
 * Binds MatrixModel, a model fed with arrays instead of expression objects. Python matrices and
 * vectors are read into MatrixData or std::vector, checked, and passed to PythonMatrixModel as raw
 * pointers with sizes. Coefficients go through check_finite, while bounds and right-hand sides go
 * only through refuse_nan. Matrix widths are compared with the model's current variable count, so
 * variables must exist before an objective or constraints that use them. Sparse input takes the
 * CSR path (data, indices, indptr) and dense input a row-major values array. Parameters, file
 * output and solving are bound through checked wrappers or straight to the model.
 */
#include <algorithm>
#include <cmath>
#include <optional>
#include <string>

#include "python/argument_conversion.h"
#include "python/argument_errors.h"
#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/finite_numbers.h"
#include "python/python_model.h"

namespace py = pybind11;

namespace velquorapy {

using velquora::Model;

namespace {

// A NaN would enter the model as a bound or a right-hand side, and no file
// could carry it.
void refuse_nan(const std::vector<double>& values, const char* argument) {
  // Only NaN is refused, so an infinite bound or right-hand side passes, unlike coefficients.
  if (std::any_of(values.begin(), values.end(), [](double value) { return std::isnan(value); })) {
    throw py::value_error(std::string(argument) + ": NaN is not a valid number here");
  }
}

// The coefficients of a matrix or vector argument.
void check_coefficients(const char* operation, const MatrixData& matrix) {
  // For a sparse matrix only the stored nonzeros in data are checked; a dense matrix has all of
  // values checked.
  if (matrix.is_sparse) {
    check_finite(operation, matrix.data.data(), static_cast<std::size_t>(matrix.data.size()));
  } else {
    check_finite(operation, matrix.values.data(), matrix.values.size());
  }
}
void check_coefficients(const char* operation, const std::vector<double>& values) {
  check_finite(operation, values.data(), values.size());
}

// An empty vector becomes nullptr, so the model sees no array instead of data() of an empty
// vector, which may or may not be null.
const double* data_or_null(const std::vector<double>& values) { return values.empty() ? nullptr : values.data(); }

// A square matrix over the model's variables: the quadratic part of an
// objective or of a constraint (the operation).
std::optional<MatrixData> read_quadratic_part(py::handle P, std::size_t variables, const char* operation) {
  // None means no quadratic part. Checks run in the order coefficients, squareness, size. With 3
  // variables, a 3×4 P fails as not square, and a 2×2 P fails the variable-count check.
  if (P.is_none()) return std::nullopt;
  MatrixData matrix = read_matrix(P);
  check_coefficients(operation, matrix);
  if (matrix.rows != matrix.cols) throw_quadratic_matrix_not_square();
  if (static_cast<std::size_t>(matrix.cols) != variables) throw_matrix_variable_count_mismatch();
  return matrix;
}

std::size_t variables_count(PythonMatrixModel& model) { return static_cast<std::size_t>(model.get_variables_count()); }

void set_objective(PythonMatrixModel& model, py::handle P, py::handle q, velquora::objective_sense sense) {
  // n is taken once, and both P's size and q's length are read against it.
  const std::size_t n = variables_count(model);
  std::optional<MatrixData> matrix = read_quadratic_part(P, n, "MatrixModel.set_objective: P");
  std::vector<double> linear;
  if (!q.is_none()) linear = read_linear_coefficients(q, n);
  check_coefficients("MatrixModel.set_objective: q", linear);
  const double* q_data = data_or_null(linear);
  // There are three cases: sparse P, dense P, or q alone with a null 0×0 matrix. If P and q are
  // both None, no set_objective call is made at all, so sense is not applied either.
  if (matrix && matrix->is_sparse) {
    model.set_objective(matrix->data.data(), matrix->indices.data(), matrix->indptr.data(), matrix->rows, matrix->cols,
                        q_data, linear.size(), sense);
  } else if (matrix) {
    model.set_objective(matrix->values.data(), matrix->rows, matrix->cols, q_data, linear.size(), sense);
  } else if (!linear.empty()) {
    model.set_objective(nullptr, 0, 0, q_data, linear.size(), sense);
  }
}

void add_variables(PythonMatrixModel& model, py::handle lower_bounds, py::handle upper_bounds, py::handle obj_values,
                   py::handle var_types, int count) {
  // count must be positive and becomes the length n that every per-variable argument is read
  // against.
  if (count <= 0) throw_nonpositive_variable_count();
  const std::size_t n = static_cast<std::size_t>(count);
  std::vector<double> lower = read_lower_bounds(lower_bounds, n);
  std::vector<double> upper = read_upper_bounds(upper_bounds, n);
  std::vector<double> objective = read_linear_coefficients(obj_values, n);
  std::vector<velquora::variable_type> types = read_var_types(var_types, n);
  // Bounds are checked only for NaN, so an infinite bound is accepted, while objective values must
  // be finite.
  refuse_nan(lower, "lower_bounds");
  refuse_nan(upper, "upper_bounds");
  check_coefficients("MatrixModel.add_variables: obj_values", objective);
  // Only the objective array is sent as nullptr when empty; the bounds and types arrays go as
  // read.
  model.add_variables(lower.data(), lower.size(), upper.data(), upper.size(), data_or_null(objective), objective.size(),
                      types.data(), types.size(), n);
}

void add_constraint(PythonMatrixModel& model, py::handle P, py::handle q, velquora::constraint_sense sense, Real r) {
  // q is read by read_coefficients with no expected length, unlike set_objective, while P is still
  // checked against the variable count.
  std::optional<MatrixData> matrix = read_quadratic_part(P, variables_count(model), "MatrixModel.add_constraint: P");
  std::vector<double> linear;
  if (!q.is_none()) linear = read_coefficients(q);
  check_coefficients("MatrixModel.add_constraint: q", linear);
  const double* q_data = data_or_null(linear);
  // The sparse overload takes r before q, and the dense one takes it after q's size; keep each
  // argument order when editing these calls.
  if (matrix && matrix->is_sparse) {
    model.add_constraint(matrix->data.data(), matrix->indices.data(), matrix->indptr.data(), matrix->rows, matrix->cols,
                         r, q_data, linear.size(), sense);
  } else if (matrix) {
    model.add_constraint(matrix->values.data(), matrix->rows, matrix->cols, q_data, linear.size(), r, sense);
  } else {
    // A constraint needs P or a non-empty q. Both None, or an empty q without P, is refused.
    if (linear.empty()) throw_empty_constraint();
    model.add_constraint(nullptr, 0, 0, q_data, linear.size(), r, sense);
  }
}

void add_constraints(PythonMatrixModel& model, py::handle A, py::handle senses, py::handle b) {
  // All checks (A's coefficients, its column count, b and senses) run before the first row is
  // added.
  const std::size_t n = variables_count(model);
  MatrixData matrix = read_matrix(A);
  check_coefficients("MatrixModel.add_constraints: A", matrix);
  if (static_cast<std::size_t>(matrix.cols) != n) throw_matrix_variable_count_mismatch();
  const std::size_t rows = static_cast<std::size_t>(matrix.rows);
  // b and senses are read with A's row count as their length; a 2×3 A pairs with two right-hand
  // sides and two senses.
  std::vector<double> rhs = read_rhs(b, rows);
  refuse_nan(rhs, "b");
  std::vector<velquora::constraint_sense> row_senses = read_senses(senses, rows);
  if (matrix.is_sparse) {
    // Sparse rows are added by read_csr_rows straight from the CSR arrays.
    read_csr_rows(model, matrix, row_senses, rhs);
    return;
  }
  // Dense rows are added one linear constraint at a time, with row i starting at values[i * n].
  // For n = 3, row 1 covers values[3] to values[5].
  for (std::size_t i = 0; i < rows; ++i) {
    model.add_constraint(nullptr, 0, 0, matrix.values.data() + i * n, n, rhs[i], row_senses[i]);
  }
}

// Docstring tails that doc appends after a method summary.
const char* const kParamName = "\n\n             :param param_name: имя параметра\n";
const char* const kFileName = "\n\n            :param file_name: путь к записываемому файлу\n";

std::string doc(const char* summary, const char* rest) { return std::string(summary) + rest; }

}  // namespace

// count has no default but follows four defaulted arguments, so from Python it is passed by
// keyword unless all four come first. add_constraint's sense and r likewise follow the defaulted P
// and q.
void bind_matrix_model(py::module_& module) {
  py::class_<PythonMatrixModel> cls(module, "MatrixModel", "Создает экземпляр матричной модели",
                                    gc_visible_model<PythonMatrixModel>());
  // Return and value lines appended to the parameter docstrings below.
  const std::string get_return = "             :return: значение параметра";
  const std::string set_value = "             :param param_value: значение параметра";
  // Most parameter and file calls go to velquora::Model members, while set_bool_param and the
  // write methods are PythonMatrixModel's own.
  cls.def(py::init<>())
      .def(py::init([](const Name& name) { return std::make_unique<PythonMatrixModel>(name); }))
      .def("get_int_param", checked<PythonMatrixModel>(&Model::get_int_param), py::arg("param_name"),
           (doc("Получает целочисленный параметр", kParamName) + get_return).c_str())
      .def("get_dbl_param", checked<PythonMatrixModel>(&Model::get_dbl_param), py::arg("param_name"),
           (doc("Получает параметр с плавающей точкой", kParamName) + get_return).c_str())
      .def("get_string_param", checked<PythonMatrixModel>(&Model::get_string_param), py::arg("param_name"),
           (doc("Получает строковый параметр", kParamName) + get_return).c_str())
      .def("get_bool_param", checked<PythonMatrixModel>(&Model::get_bool_param), py::arg("param_name"),
           (doc("Получает логический параметр", kParamName) + get_return).c_str())
      .def("set_int_param", checked<PythonMatrixModel>(&Model::set_int_param), py::arg("param_name"),
           py::arg("param_value"), (doc("Задаёт целочисленный параметр", kParamName) + set_value).c_str())
      .def("set_dbl_param", checked<PythonMatrixModel>(&Model::set_dbl_param), py::arg("param_name"),
           py::arg("param_value"), (doc("Задаёт параметр с плавающей точкой", kParamName) + set_value).c_str())
      .def("set_string_param", checked<PythonMatrixModel>(&Model::set_string_param), py::arg("param_name"),
           py::arg("param_value"), (doc("Задаёт строковый параметр", kParamName) + set_value).c_str())
      .def("set_bool_param", checked<PythonMatrixModel>(&PythonMatrixModel::set_bool_param), py::arg("param_name"),
           py::arg("param_value"), (doc("Задаёт логический параметр", kParamName) + set_value).c_str())
      .def("set_log_file", checked<PythonMatrixModel, FilePath>(&Model::set_log_file), py::arg("log_file"),
           "Задать файл для записи лога решения\n\n             :param log_file файл лога")
      .def("write", checked<PythonMatrixModel, FilePath>(&PythonMatrixModel::write), py::arg("file_name"),
           doc("Записывает модель в файл. Тип будет определен по расширению", kFileName).c_str())
      .def("write_mps", checked<PythonMatrixModel, FilePath>(&PythonMatrixModel::write_mps), py::arg("file_name"),
           doc("Записывает модель в файл в формате MPS", kFileName).c_str())
      .def("write_lp", checked<PythonMatrixModel, FilePath>(&PythonMatrixModel::write_lp), py::arg("file_name"),
           doc("Записывает модель в файл в формате LP", kFileName).c_str())
      .def("clear", &velquora::MatrixModel::clear,
           "Очищает модель от всех данных. Все старые переменные и ограничения становятся "
           "невалидными")
      .def("set_objective", &set_objective, py::arg("P") = py::none(), py::arg("q") = py::none(),
           py::arg("sense") = velquora::minimize,
           "Задаёт выражение целевой функции и тип оптимизации\n\n            :param P: "
           "квадратичная часть выражения\n            :param q: вектор коэффициентов к "
           "переменным\n            :param sense: тип оптимизации")
      .def("add_variables", &add_variables, py::arg("lower_bounds") = 0.0,
           py::arg("upper_bounds") = velquora::kVelquoraInf, py::arg("obj_values") = 0.0,
           py::arg("var_types") = velquora::continuous, py::arg("count"),
           "Добавляет переменные в модель с заданными параметрами\n\n            :param "
           "lower_bounds: нижние границы переменных\n            :param upper_bounds: верхние "
           "границы переменных\n            :param obj_values: коэффициенты к переменным в "
           "целевой функции\n            :param var_types: типы переменных\n            :param "
           "count: количество переменных")
      .def("solve", &PythonMatrixModel::solve,
           "Стартует оптимизацию модели\n\n            :return: объект с результатом "
           "оптимизации")
      .def("solve_remote", &PythonMatrixModel::solve_remote,
           "Стартует оптимизацию модели на удаленном сервере в синхронном режиме.             "
           "Предварительно необходимо установить переменную окружения X_API_KEY.\n\n            "
           ":return: объект с результатом оптимизации")
      .def("get_variables_count", &Model::get_variables_count,
           "Получает количество переменных в модели\n\n            :return: количество "
           "переменных в модели")
      .def("add_constraint", &add_constraint, py::arg("P") = py::none(), py::arg("q") = py::none(), py::arg("sense"),
           py::arg("r"),
           "Добавляет ограничение в модель с заданными параметрами\n\n            :param P: "
           "матрица квадратичных коэффициентов\n            :param q: вектор коэффициентов "
           "переменных\n            :param sense: тип ограничения ( <=, >= , == )\n            "
           ":param r: константное значение в правой части ограничения\n")
      .def(
          "set_objective_offset",
          [](PythonMatrixModel& model, double offset) {
            // The offset is finite-checked under the label MatrixModel.set_objective_offset before
            // it reaches the model.
            model.set_objective_offset(finite("MatrixModel.set_objective_offset", offset));
          },
          py::arg("offset"),
          "Задаёт константу в выражении целевой функции\n\n            :param offset: значение "
          "константы")
      .def("add_constraints", &add_constraints, py::arg("A"), py::arg("senses"), py::arg("b"),
           "Добавляет ограничения в модель с заданными параметрами\n\n            :param A: "
           "матрица ограничений в формате csr (sparse row matrix)\n            :param senses: "
           "массив типов ограничений (constraint_sense)\n            :param b: массив "
           "константных значений в правых частях ограничений\n");
}

}  // namespace velquorapy

/*
 * Converts the loose Python arguments of the bulk model methods. Single values go through
 * integer_value and number_as_double; sequences go through to_double_vector or to_enum_vector,
 * which try a scalar, then a one-dimensional array, then a list; matrices go through read_matrix,
 * which reads a dense two-dimensional array row-major or checks a CSR object's attributes and
 * structure. The public read_* functions supply defaults for None, raise the catalog error for
 * their argument and check sizes against count. NumPy's abstract scalar types are looked up once,
 * after NumPy is loaded, and cached for the process.
 */
#include "python/argument_conversion.h"

#include <limits>
#include <string>
#include <utility>

#include "python/argument_errors.h"
#include "velquora/client/client.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// NumPy's abstract scalar types, looked up once NumPy is loaded and kept for
// the life of the process.
struct NumpyScalarTypes {
  // Strong references released from pybind11 and never decremented, so both pointers stay valid
  // for the life of the process.
  PyObject* integer;
  PyObject* floating;
};

// Returns nullptr while NumPy is not loaded. After that, the static initializer imports the
// already loaded module and runs again only if an earlier attempt threw.
const NumpyScalarTypes* numpy_scalar_types() {
  if (!numpy_loaded()) return nullptr;
  static const NumpyScalarTypes types = [] {
    py::module_ numpy = py::module_::import("numpy");
    return NumpyScalarTypes{py::object(numpy.attr("integer")).release().ptr(),
                            py::object(numpy.attr("floating")).release().ptr()};
  }();
  return &types;
}

// PyObject_IsInstance returns -1 with a Python error set, and that error is rethrown so it reaches
// Python unchanged.
bool is_instance(PyObject* object, PyObject* type) {
  int result = PyObject_IsInstance(object, type);
  if (result < 0) throw py::error_already_set();
  return result == 1;
}

// A Python int or a NumPy integer scalar as 64 bits; nothing otherwise or
// when the value needs more.
std::optional<long long> integer_value(PyObject* object) {
  // Owns the converted int, so object stays valid after it is pointed at index.
  py::object index;
  if (!PyLong_Check(object)) {
    const NumpyScalarTypes* types = numpy_scalar_types();
    if (types == nullptr || !is_instance(object, types->integer)) return std::nullopt;
    // PyNumber_Index turns a NumPy integer scalar into a Python int; the new reference is stolen
    // by index.
    index = py::reinterpret_steal<py::object>(PyNumber_Index(object));
    if (!index) throw py::error_already_set();
    object = index.ptr();
  }
  int overflow = 0;
  // Values outside long long set overflow and no error: 2**63 gives overflow 1, and the function
  // returns nothing.
  long long value = PyLong_AsLongLongAndOverflow(object, &overflow);
  if (overflow != 0) return std::nullopt;
  // -1 is also a valid value, so an error is assumed only when one is actually set.
  if (value == -1 && PyErr_Occurred()) throw py::error_already_set();
  return value;
}

// Example: 2147483648 is refused, and -2147483648 fits.
std::optional<std::int32_t> fit_int32(long long value) {
  if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max()) {
    return std::nullopt;
  }
  return static_cast<std::int32_t>(value);
}

// A one-dimensional array of element type T, read by its strides into out
// through convert (which may refuse an element by returning nothing).
template <typename T, typename Out, typename Convert>
bool read_array(py::handle object, std::vector<Out>& out, Convert convert) {
  // The test passes only when the array's dtype is equivalent to T, so a float64 array is refused
  // by the int32 reader rather than cast, and the caller tries its next form.
  if (!py::isinstance<py::array_t<T>>(object)) return false;
  auto array = py::reinterpret_borrow<py::array_t<T>>(object);
  // A two-dimensional array is refused here as well.
  if (array.ndim() != 1) return false;
  auto view = array.template unchecked<1>();
  std::vector<Out> values;
  values.reserve(static_cast<std::size_t>(view.shape(0)));
  // The unchecked view indexes through strides, so non-contiguous slices read correctly.
  for (py::ssize_t i = 0; i < view.shape(0); ++i) {
    std::optional<Out> value = convert(view(i));
    if (!value) return false;
    values.push_back(*value);
  }
  // out changes only on success; a refused element leaves it as it was and returns false.
  out = std::move(values);
  return true;
}

template <typename T>
std::optional<double> widen(T value) {
  return static_cast<double>(value);
}

// The list readers hold each item while they convert it and read the size
// again for the next one: a conversion may run Python code (an isinstance
// test against NumPy's scalar types, the str() of a refused item), and that
// code may change the list.
py::object list_item(py::handle list, Py_ssize_t i) {
  // PyList_GET_ITEM is unchecked, so i must be below the current size. The borrow takes a new
  // reference, which keeps the item alive even if the list drops it.
  return py::reinterpret_borrow<py::object>(PyList_GET_ITEM(list.ptr(), i));
}

// str() may run the item's own __str__, so this call can raise.
std::string text_of(py::handle item) { return py::str(item).cast<std::string>(); }

template <typename Enum>
std::optional<Enum> enum_from_int(long long value) {
  // The value is not compared with the enum's members here; read_senses and read_var_types check
  // ranges afterwards.
  if (std::optional<std::int32_t> narrow = fit_int32(value)) return static_cast<Enum>(*narrow);
  return std::nullopt;
}

// An int, a one-dimensional int32 or int64 array or a list of ints and
// members of Enum; values beyond 32 bits are refused, never narrowed. The list
// reader remembers the first five distinct items it converts, as lists tend
// to repeat a few members.
template <typename Enum>
bool to_enum_vector(py::handle object, std::vector<Enum>& out) {
  // A single integer becomes a one-element vector, which check_size later accepts or repeats.
  if (std::optional<long long> value = integer_value(object.ptr())) {
    std::optional<Enum> member = enum_from_int<Enum>(*value);
    if (!member) return false;
    out.assign(1, *member);
    return true;
  }
  // int32 is tried before int64. Each reader refuses arrays of the other dtype.
  if (numpy_loaded() && (read_array<std::int32_t>(object, out, enum_from_int<Enum>) ||
                         read_array<std::int64_t>(object, out, enum_from_int<Enum>))) {
    return true;
  }
  if (!PyList_Check(object.ptr())) return false;
  struct Cached {
    py::object item;
    Enum value;
  };
  // Identity cache: an item seen before is recognised with `is`, which skips the Python calls.
  // Items beyond the first five distinct ones are converted each time.
  Cached cache[5];
  std::size_t cached = 0;
  std::vector<Enum> values;
  // Reserved from the starting size; the bound below is read again on every pass.
  values.reserve(static_cast<std::size_t>(PyList_GET_SIZE(object.ptr())));
  // If a conversion shortens the list, the loop ends early instead of reading past the new end.
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object.ptr()); ++i) {
    const py::object item = list_item(object, i);
    std::optional<Enum> value;
    for (std::size_t c = 0; c < cached && !value; ++c) {
      if (cache[c].item.is(item)) value = cache[c].value;
    }
    if (!value) {
      // Integers are tried before Enum members. An item that is neither, or an integer beyond 32
      // bits, raises the element error with its index and its str() text.
      if (std::optional<long long> number = integer_value(item.ptr())) {
        value = enum_from_int<Enum>(*number);
      } else if (py::isinstance<Enum>(item)) {
        value = item.cast<Enum>();
      }
      if (!value) throw_element_conversion_error(static_cast<std::size_t>(i), text_of(item));
      // Held by the cache, so its address stays its identity here.
      if (cached < 5) cache[cached++] = {item, *value};
    }
    values.push_back(*value);
  }
  out = std::move(values);
  return true;
}

// Size 1 or count; a single value is repeated count times when asked.
template <typename T>
void check_size(std::vector<T>& values, std::size_t count, bool repeat, void (*mismatch)()) {
  // The mismatch functions passed here all throw. Example: count 3 accepts sizes 1 and 3, and with
  // repeat, [5] becomes [5, 5, 5].
  if (values.size() != 1 && values.size() != count) mismatch();
  if (repeat && values.size() == 1) values.assign(count, values.front());
}

template <typename T>
void read_dense(py::handle object, MatrixData& matrix) {
  // Called only after the caller has checked isinstance on array_t<T>, so the dtype is already T.
  auto array = py::reinterpret_borrow<py::array_t<T>>(object);
  // A one- or three-dimensional array of a matrix dtype raises here instead of falling through to
  // the CSR reader.
  if (array.ndim() != 2) throw_matrix_not_2d();
  auto view = array.template unchecked<2>();
  matrix.rows = view.shape(0);
  matrix.cols = view.shape(1);
  matrix.values.reserve(static_cast<std::size_t>(matrix.rows * matrix.cols));
  for (py::ssize_t i = 0; i < view.shape(0); ++i) {
    for (py::ssize_t j = 0; j < view.shape(1); ++j) {
      // Element (i, j) lands at i * cols + j, whatever the array's own strides.
      matrix.values.push_back(static_cast<double>(view(i, j)));
    }
  }
}

// int32 indices are taken as they are (copied only when not contiguous);
// wider ones are narrowed only after every value is known to fit.
ContiguousArray<std::int32_t> index_array(py::object attribute) {
  // An int32 array is wrapped as it is; forcecast copies it only to make it C-contiguous.
  if (py::isinstance<py::array_t<std::int32_t>>(attribute)) {
    return ContiguousArray<std::int32_t>(attribute);
  }
  // Other dtypes are cast to int64 first. An index of 2**31 then raises instead of wrapping.
  ContiguousArray<std::int64_t> wide(attribute);
  const std::int64_t* values = wide.data();
  for (py::ssize_t i = 0; i < wide.size(); ++i) {
    if (!fit_int32(values[i])) throw_invalid_matrix_object();
  }
  return ContiguousArray<std::int32_t>(wide);
}

// Everything the library will read through the CSR pointers must hold.
void check_csr_structure(const MatrixData& matrix) {
  // indptr must have rows + 1 entries; a 3-row matrix needs 4.
  if (matrix.data.ndim() != 1 || matrix.indices.ndim() != 1 || matrix.indptr.ndim() != 1 ||
      matrix.indptr.size() != matrix.rows + 1) {
    throw_invalid_matrix_object();
  }
  const std::int32_t* indptr = matrix.indptr.data();
  // Starting at 0 and never decreasing, indptr gives every row a valid range [indptr[i],
  // indptr[i+1]).
  if (indptr[0] != 0) throw_invalid_matrix_object();
  for (std::int64_t i = 0; i < matrix.rows; ++i) {
    if (indptr[i + 1] < indptr[i]) throw_invalid_matrix_object();
  }
  // The last entry is the count of nonzeros. data and indices may be longer, and their extra
  // entries are ignored.
  const std::int64_t nonzeros = indptr[matrix.rows];
  if (nonzeros > matrix.data.size() || nonzeros > matrix.indices.size()) {
    throw_invalid_matrix_object();
  }
  const std::int32_t* indices = matrix.indices.data();
  // Only the indices that rows actually use are checked, each against [0, cols).
  for (std::int64_t k = 0; k < nonzeros; ++k) {
    if (indices[k] < 0 || indices[k] >= matrix.cols) throw_invalid_matrix_object();
  }
}

// A shape entry must be a non-negative integer that fits 32 bits; it is returned widened to int64.
std::int64_t shape_item(const py::tuple& shape, std::size_t i) {
  std::optional<long long> value = integer_value(shape[i].ptr());
  if (!value || *value < 0 || !fit_int32(*value)) throw_invalid_matrix_object();
  return *value;
}

MatrixData read_csr(py::handle object) {
  // Any missing attribute gives the same invalid-matrix error.
  for (const char* name : {"format", "_shape", "data", "indices", "indptr"}) {
    if (!py::hasattr(object, name)) throw_invalid_matrix_object();
  }
  py::object format = object.attr("format");
  // Only a str equal to "csr" passes, so objects in other sparse formats are refused.
  if (!py::isinstance<py::str>(format) || format.cast<std::string>() != "csr") {
    throw_invalid_matrix_object();
  }
  py::object shape = object.attr("_shape");
  // _shape is read, not shape. It must hold at least two items, and only the first two are used.
  if (!py::isinstance<py::tuple>(shape) || py::len(shape) < 2) throw_invalid_matrix_object();
  MatrixData matrix;
  matrix.rows = shape_item(shape.cast<py::tuple>(), 0);
  matrix.cols = shape_item(shape.cast<py::tuple>(), 1);
  matrix.is_sparse = true;
  // Cast to a C-contiguous float64 array whatever the source dtype.
  matrix.data = ContiguousArray<double>(object.attr("data"));
  matrix.indices = index_array(object.attr("indices"));
  matrix.indptr = index_array(object.attr("indptr"));
  // Must come after all three arrays are set, since it reads them through raw pointers.
  check_csr_structure(matrix);
  return matrix;
}

}  // namespace

// Looks in sys.modules without importing; the lookup borrows and sets no error.
bool numpy_loaded() { return PyDict_GetItemString(PyImport_GetModuleDict(), "numpy") != nullptr; }

// Order: Python float, then Python or NumPy integer, then NumPy floating. A bool is a Python int,
// so it converts to 0 or 1.
std::optional<double> number_as_double(py::handle item) {
  if (PyFloat_Check(item.ptr())) return PyFloat_AS_DOUBLE(item.ptr());
  if (std::optional<long long> value = integer_value(item.ptr())) return static_cast<double>(*value);
  const NumpyScalarTypes* types = numpy_scalar_types();
  if (types == nullptr || !is_instance(item.ptr(), types->floating)) return std::nullopt;
  // -1.0 is also a valid result, so an error is assumed only when one is set.
  double value = PyFloat_AsDouble(item.ptr());
  if (value == -1.0 && PyErr_Occurred()) throw py::error_already_set();
  return value;
}

std::optional<std::int32_t> number_as_int32(py::handle item) {
  // Gives nothing for an integer beyond 32 bits and for any non-integer, such as 1.0.
  if (std::optional<long long> value = integer_value(item.ptr())) return fit_int32(*value);
  return std::nullopt;
}

bool to_double_vector(py::handle object, std::vector<double>& out) {
  // A single number becomes one element. Arrays are then tried as float64, float32, int32 and
  // int64, and lists come last.
  if (std::optional<double> value = number_as_double(object)) {
    out.assign(1, *value);
    return true;
  }
  if (numpy_loaded() &&
      (read_array<double>(object, out, widen<double>) || read_array<float>(object, out, widen<float>) ||
       read_array<std::int32_t>(object, out, widen<std::int32_t>) ||
       read_array<std::int64_t>(object, out, widen<std::int64_t>))) {
    return true;
  }
  // Other sequences, tuples among them, return false, and the caller raises its own error.
  if (!PyList_Check(object.ptr())) return false;
  std::vector<double> values;
  values.reserve(static_cast<std::size_t>(PyList_GET_SIZE(object.ptr())));
  for (Py_ssize_t i = 0; i < PyList_GET_SIZE(object.ptr()); ++i) {
    const py::object item = list_item(object, i);
    std::optional<double> value = number_as_double(item);
    // A list item that is not a number raises the element error at once, with its index.
    if (!value) throw_element_conversion_error(static_cast<std::size_t>(i), text_of(item));
    values.push_back(*value);
  }
  out = std::move(values);
  return true;
}

std::vector<double> read_lower_bounds(py::handle object, std::size_t count) {
  // None gives the single element 0.0; a size-1 result is never expanded here.
  if (object.is_none()) return {0.0};
  std::vector<double> values;
  if (!to_double_vector(object, values)) throw_lower_bounds_conversion_error();
  // repeat is false, so a one-element vector is returned as it is rather than copied count times.
  check_size(values, count, false, throw_lower_bounds_count_mismatch);
  return values;
}

std::vector<double> read_upper_bounds(py::handle object, std::size_t count) {
  // None means no upper bound: the single element kVelquoraInf.
  if (object.is_none()) return {velquora::kVelquoraInf};
  std::vector<double> values;
  if (!to_double_vector(object, values)) throw_upper_bounds_conversion_error();
  check_size(values, count, false, throw_upper_bounds_count_mismatch);
  return values;
}

std::vector<double> read_linear_coefficients(py::handle object, std::size_t count) {
  // None gives an empty vector, the same as a single zero below.
  if (object.is_none()) return {};
  std::vector<double> values;
  if (!to_double_vector(object, values)) throw_linear_coeffs_conversion_error();
  // A single 0 stands for "no coefficients".
  if (values.size() == 1 && values.front() == 0.0) return {};
  // A single nonzero value is not repeated: with count 3, [2.0] raises the count error.
  if (values.size() != count) throw_objective_coeffs_count_mismatch();
  return values;
}

std::vector<double> read_coefficients(py::handle object) {
  std::vector<double> values;
  // None is refused. No count is given, so any length passes.
  if (object.is_none() || !to_double_vector(object, values)) throw_coefficients_conversion_error();
  return values;
}

std::vector<double> read_rhs(py::handle object, std::size_t count) {
  std::vector<double> values;
  if (object.is_none() || !to_double_vector(object, values)) throw_rhs_conversion_error();
  // repeat is true: 4.0 with count 3 gives [4.0, 4.0, 4.0].
  check_size(values, count, true, throw_rhs_count_mismatch);
  return values;
}

std::vector<velquora::constraint_sense> read_senses(py::handle object, std::size_t count) {
  std::vector<velquora::constraint_sense> values;
  // A bare enum member is taken before the integer, array and list forms.
  if (py::isinstance<velquora::constraint_sense>(object)) {
    values.assign(1, object.cast<velquora::constraint_sense>());
  } else if (object.is_none() || !to_enum_vector(object, values)) {
    throw_senses_conversion_error();
  }
  for (velquora::constraint_sense sense : values) {
    // Integers pass as enum values, so the range is checked here: only equal through greater_equal
    // are kept.
    if (sense < velquora::equal || sense > velquora::greater_equal) throw_senses_conversion_error();
  }
  check_size(values, count, true, throw_senses_count_mismatch);
  return values;
}

std::vector<velquora::variable_type> read_var_types(py::handle object, std::size_t count) {
  // None gives a single continuous; like a single member, it is returned as a one-element vector.
  if (object.is_none()) return {velquora::continuous};
  if (py::isinstance<velquora::variable_type>(object)) {
    return {object.cast<velquora::variable_type>()};
  }
  std::vector<velquora::variable_type> values;
  if (!to_enum_vector(object, values)) throw_var_types_conversion_error();
  for (velquora::variable_type type : values) {
    // Only values from continuous to semiinteger pass, whether they came from integers or from
    // members.
    if (type < velquora::continuous || type > velquora::semiinteger) {
      throw_var_types_conversion_error();
    }
  }
  check_size(values, count, false, throw_var_types_count_mismatch);
  return values;
}

MatrixData read_matrix(py::handle object) {
  // Dense forms need NumPy. Without NumPy, or for any other object, read_csr decides.
  if (numpy_loaded()) {
    MatrixData matrix;
    // dtypes are tried as double, float, int32 and int64. An array of another dtype is handed to
    // read_csr.
    if (py::isinstance<py::array_t<double>>(object)) {
      read_dense<double>(object, matrix);
      return matrix;
    }
    if (py::isinstance<py::array_t<float>>(object)) {
      read_dense<float>(object, matrix);
      return matrix;
    }
    if (py::isinstance<py::array_t<std::int32_t>>(object)) {
      read_dense<std::int32_t>(object, matrix);
      return matrix;
    }
    if (py::isinstance<py::array_t<std::int64_t>>(object)) {
      read_dense<std::int64_t>(object, matrix);
      return matrix;
    }
  }
  return read_csr(object);
}

void read_csr_rows(velquora::MatrixModel& model, const MatrixData& matrix,
                   const std::vector<velquora::constraint_sense>& senses, const std::vector<double>& rhs) {
  // Relies on check_csr_structure: every row range lies within data and indices.
  const std::int32_t* indptr = matrix.indptr.data();
  const double* data = matrix.data.data();
  const std::int32_t* indices = matrix.indices.data();
  for (std::int64_t i = 0; i < matrix.rows; ++i) {
    // Row i spans [indptr[i], indptr[i+1]); indptr [0, 2, 2, 5] gives rows of length 2, 0 and 3.
    const std::size_t start = static_cast<std::size_t>(indptr[i]);
    const std::size_t length = static_cast<std::size_t>(indptr[i + 1]) - start;
    if (length == 0) {
      // An empty row still adds a constraint, with null pointers, so rows stay aligned with senses
      // and rhs. Both vectors must hold at least rows entries.
      model.add_constraints(nullptr, nullptr, 0, senses[i], rhs[i]);
    } else {
      model.add_constraints(data + start, indices + start, length, senses[i], rhs[i]);
    }
  }
}

}  // namespace velquorapy

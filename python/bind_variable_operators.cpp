#include <cmath>

#include "python/operator_bindings.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

PyTypeObject* variable_class = nullptr;

// v * x or x * v for a float x, the commonest operation of a model written by
// hand, made as the registered operators make it: the same checks and
// product, without the dispatch. Null when it must go the general way (not
// finite, never initialised, model in use, any failure), which then raises as
// usual.
PyObject* product_with_float(PyObject* variable, PyObject* number) {
  const double factor = PyFloat_AS_DOUBLE(number);
  if (!std::isfinite(factor)) return nullptr;
  try {
    py::object product = py::cast(LinearExpression(*value_if<Variable>(variable), factor));
    return product.release().ptr();
  } catch (...) {
    PyErr_Clear();
    return nullptr;
  }
}

PyObject* multiply(PyObject* left, PyObject* right);

bool has_own_multiply(PyObject* operand) {
  const PyNumberMethods* number = Py_TYPE(operand)->tp_as_number;
  return number != nullptr && number->nb_multiply == multiply;
}

// The registered operator `name` of the class of `self`, run on (self, other).
PyObject* run_operator(PyObject* self, const char* name, PyObject* other) {
  PyObject* method = PyObject_GetAttrString(reinterpret_cast<PyObject*>(Py_TYPE(self)), name);
  if (method == nullptr) return nullptr;
  PyObject* result = PyObject_CallFunctionObjArgs(method, self, other, nullptr);
  Py_DECREF(method);
  return result;
}

PyObject* multiply(PyObject* left, PyObject* right) {
  PyObject* product = nullptr;
  if (Py_TYPE(left) == variable_class && PyFloat_CheckExact(right)) {
    product = product_with_float(left, right);
  } else if (PyFloat_CheckExact(left) && Py_TYPE(right) == variable_class) {
    product = product_with_float(right, left);
  }
  if (product != nullptr) return product;
  // Anything else as Python's own slot does it: the left operand's __mul__,
  // then, for operands of different classes, the right one's __rmul__.
  if (has_own_multiply(left)) {
    product = run_operator(left, "__mul__", right);
    if (product != Py_NotImplemented || Py_TYPE(left) == Py_TYPE(right)) return product;
    Py_DECREF(product);
  }
  if (Py_TYPE(left) != Py_TYPE(right) && has_own_multiply(right)) return run_operator(right, "__rmul__", left);
  Py_RETURN_NOTIMPLEMENTED;
}

// v ** n: 1.0, v itself, v * v, or a power node. The operand comes as the
// object: a value object is no longer found again from its value.
py::object variable_power(py::object self, int n) {
  const Variable* operand = value_if<Variable>(self);
  if (operand == nullptr) return py::reinterpret_borrow<py::object>(Py_NotImplemented);
  const Variable& v = *operand;
  if (n == 0) return py::float_(1.0);
  if (n == 1) return self;
  if (n == 2) {
    QuadExpression square;
    square.add_term(v, v, 1.0);
    return py::cast(square);
  }
  return py::cast(MathFunc::pow(v, static_cast<double>(n)));
}

}  // namespace

void bind_variable_operators(ValueClass<Variable>& cls) {
  const py::is_operator op;
  cls.def(py::self + Coefficient())
      .def(py::self - Coefficient())
      .def(Coefficient() - py::self)
      .def(py::self - py::self)
      .def(Coefficient() + py::self)
      .def(py::self + py::self)
      .def(py::self * Coefficient())
      .def(py::self * py::self)
      .def(py::self / Coefficient())
      .def(Coefficient() * py::self)
      .def(-py::self)
      .def(py::self >= Real())
      .def(py::self <= Real())
      .def(py::self >= py::self)
      .def(py::self == py::self)
      .def(py::self == Real())
      .def("__pow__", &variable_power, op)
      .def(
          "__mul__", [](const Variable& v, const LinearExpression& e) { return v * e; }, op);
  def_lifted<std::multiplies<>, QuadExpression>(cls, "__mul__");
  cls.def(
      "__mul__", [](const Variable& v, const GeneralExpression& g) { return g * v; }, op);
  def_lifted<std::divides<>, Variable, LinearExpression, QuadExpression, GeneralExpression>(cls, "__truediv__");
  cls.def(
         "__add__", [](const Variable& v, const LinearExpression& e) { return v + e; }, op)
      .def(
          "__add__", [](const Variable& v, const QuadExpression& q) { return v + q; }, op)
      .def(
          "__add__", [](const Variable& v, const GeneralExpression& g) { return g + v; }, op)
      .def(
          "__sub__", [](const Variable& v, const LinearExpression& e) { return v - e; }, op)
      .def(
          "__sub__", [](const Variable& v, const QuadExpression& q) { return v - q; }, op)
      .def(
          "__sub__", [](const Variable& v, const GeneralExpression& g) { return -g + v; }, op)
      .def(
          "__eq__", [](const Variable& v, const GeneralExpression& g) { return g == v; }, op)
      .def(
          "__ge__", [](const Variable& v, const LinearExpression& e) { return v >= e; }, op);
  def_not_equal(cls);
  // Python's general slot, which __mul__ and __rmul__ installed, gives way
  // to the one with the float fast path.
  variable_class = reinterpret_cast<PyTypeObject*>(cls.ptr());
  variable_class->tp_as_number->nb_multiply = multiply;
}

}  // namespace velquorapy

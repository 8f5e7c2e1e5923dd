// MathFunc: one-operand functions with an overload per operand kind, pow and
// signpow with one per pair of kinds, all static, operands positional.

#include <string>

#include "python/bindings.h"
#include "python/math_functions.h"
#include "python/number_operands.h"

namespace py = pybind11;

namespace velquorapy {
namespace {

// Empty tag type: passing a KindList object lets def_unary and def_binary deduce the operand kinds
// without storing anything.
template <class... Kinds>
struct KindList {};

// The order of the overloads: numbers first, so an int reaches the float
// overload in the converting pass.
using OperandKinds = KindList<Coefficient, velquora::Variable, velquora::LinearExpression, velquora::QuadExpression,
                              velquora::GeneralExpression>;

std::string docstring(const char* name) {
  return std::string("Получает выражение с функцией") + name + "\n\n:return: выражение с функцией" + name;
}

// An operand as the functions take it: a number becomes a constant node.
template <class Kind>
const Kind& operand(const std::string&, const Kind& x) {
  // Expression operands pass through by reference, unchanged.
  return x;
}
// A number arrives wrapped as Coefficient. Its value goes through finite, labelled with the Python
// name such as MathFunc.sqrt, so f receives a double.
double operand(const std::string& function, Coefficient x) { return finite(function.c_str(), x.value); }

// Folds over Kinds to register one static overload per kind, five for OperandKinds. The generic
// lambda f picks the matching MathFunc overload when instantiated, so a kind with no such overload
// fails to compile.
template <class F, class... Kinds>
void def_unary(py::class_<MathFunc>& cls, const char* name, F f, KindList<Kinds...>) {
  const std::string doc = docstring(name);
  (cls.def_static(
       name, [f, function = "MathFunc." + std::string(name)](const Kinds& x) { return f(operand(function, x)); },
       doc.c_str()),
   ...);
}

// Registers name for one fixed first-operand kind against every second-operand kind in the list.
template <class First, class F, class... Kinds>
void def_binary_from(py::class_<MathFunc>& cls, const char* name, F f, const std::string& doc, KindList<Kinds...>) {
  (cls.def_static(
       name,
       [f, function = "MathFunc." + std::string(name)](const First& a, const Kinds& b) {
         // Each operand is converted on its own, so pow(2, x) calls f(2.0, x) with x still a
         // Variable.
         return f(operand(function, a), operand(function, b));
       },
       doc.c_str()),
   ...);
}

// Calls def_binary_from once per first kind. This gives 5 × 5 = 25 overloads each for pow and
// signpow, ordered by first kind and then second kind, with numbers first in both positions.
template <class F, class... Kinds>
void def_binary(py::class_<MathFunc>& cls, const char* name, F f, KindList<Kinds...> kinds) {
  const std::string doc = docstring(name);
  (def_binary_from<Kinds>(cls, name, f, doc, kinds), ...);
}

}  // namespace

void bind_math_func(py::module_& m) {
  py::class_<MathFunc> cls(m, "MathFunc", "Математические функции для нелинейных функций");
  // MathFunc can be instantiated from Python even though every bound function is static.
  cls.def(py::init<>());
  // kinds holds no data; only its type reaches the helpers.
  const OperandKinds kinds;
  def_unary(
      cls, "sqrt", [](const auto& x) { return MathFunc::sqrt(x); }, kinds);
  def_unary(
      cls, "sqr", [](const auto& x) { return MathFunc::sqr(x); }, kinds);
  def_unary(
      cls, "exp", [](const auto& x) { return MathFunc::exp(x); }, kinds);
  def_unary(
      cls, "log", [](const auto& x) { return MathFunc::log(x); }, kinds);
  def_unary(
      cls, "log2", [](const auto& x) { return MathFunc::log2(x); }, kinds);
  def_unary(
      cls, "log10", [](const auto& x) { return MathFunc::log10(x); }, kinds);
  def_unary(
      cls, "sin", [](const auto& x) { return MathFunc::sin(x); }, kinds);
  def_unary(
      cls, "cos", [](const auto& x) { return MathFunc::cos(x); }, kinds);
  def_unary(
      cls, "tan", [](const auto& x) { return MathFunc::tan(x); }, kinds);
  def_unary(
      cls, "logistic", [](const auto& x) { return MathFunc::logistic(x); }, kinds);
  def_unary(
      cls, "tanh", [](const auto& x) { return MathFunc::tanh(x); }, kinds);
  def_binary(
      cls, "pow", [](const auto& a, const auto& b) { return MathFunc::pow(a, b); }, kinds);
  def_binary(
      cls, "signpow", [](const auto& a, const auto& b) { return MathFunc::signpow(a, b); }, kinds);
}

}  // namespace velquorapy

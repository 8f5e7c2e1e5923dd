/*
 * Registers the three expression value types with Python: LinearExpression, QuadExpression and
 * GeneralExpression. Each one is a ValueClass with constructors, a __repr__ built by repr_text,
 * accessors and editing methods, and then the class object is handed to its operator binder from
 * operator_bindings.h. Setters and adders that take numbers pass them through finite or a check_*
 * helper, labelled with the operation name, before the C++ member runs. Index-based getters,
 * remove_term, copy and the GeneralExpression editors are bound straight to the C++ members.
 * Docstring constants are shared wherever two classes have the same method.
 */
#include "python/bindings.h"
#include "python/checked_arguments.h"
#include "python/finite_numbers.h"
#include "python/naming_call.h"
#include "python/operator_bindings.h"
#include "python/repr_text.h"

namespace py = pybind11;

namespace velquorapy {

namespace {

// Docstrings shared across classes; kTermsCountDoc also documents
// GeneralExpression.get_expr_count, and kCopyDoc documents every copy method.
const char* const kTermsCountDoc =
    "Возвращает количество элементов в выражении\n\n        :return: количество элементов в "
    "выражении";
const char* const kEmptyDoc =
    "Возвращает истину, если выражение пустое\n        :return: истина, если выражение пустое";
const char* const kAddExpressionDoc =
    "Добавляет выражение к выражению\n\n        :param expr: добавляемое выражение\n        "
    ":param mult: коэффициент к добавляемому выражению";
const char* const kRemoveTermDoc =
    "Удаляет элемент выражения по индексу\n\n        :param idx: индекс удаляемого элемента в "
    "выражении";
const char* const kCopyDoc =
    "Создает копию выражения, не привязанную к модели         или другому ограничению\n\n     "
    "   :return: копия выражения";
const char* const kGetNameDoc = "Получает имя выражения\n\n        :return: имя выражения";
const char* const kSetNameDoc = "Задаёт имя выражения\n\n        :param expr_name: имя выражения";

// add_expression(expr, mult) of Target, checked first (finite_numbers.h).
template <class Target, class Addend>
void def_add_expression(ValueClass<Target>& cls) {
  // Registers one add_expression overload for the given Addend type. Calling this twice with
  // different Addend types, as QuadExpression does, gives one Python name with two overloads,
  // which pybind11 tries in registration order.
  cls.def(
      "add_expression",
      [](Target& target, const Addend& expr, double mult) {
        // The combined sum is checked before add_expression runs, so a check that throws leaves
        // target as it was.
        check_sum("add_expression", target, expr, mult);
        target.add_expression(expr, mult);
      },
      py::arg("expr"), py::arg("mult"), kAddExpressionDoc);
}

}  // namespace

void bind_linear_expression(py::module_& module) {
  ValueClass<LinearExpression> cls(module, "LinearExpression",
                                   "Обеспечивает работу с линейными выражениями -     добавление/удаление элементов и "
                                   "изменение коэффициентов.    Элемент выражения - переменная * коэффициент.");
  // Setting __array_ufunc__ to None makes NumPy arrays and scalars return NotImplemented from
  // their own binary operators. An expression such as numpy.float64(2) * e then reaches this
  // class's reflected operator instead of becoming an object array.
  cls.attr("__array_ufunc__") = py::none();
  // value defaults to 0.0, so LinearExpression() is empty with constant 0. The second constructor,
  // from a Variable and a coefficient, has no argument names or defaults, so both arguments are
  // positional and required.
  cls.def(py::init([](double value) { return LinearExpression(finite("LinearExpression", value)); }),
          py::arg("value") = 0.0,
          "Создает пустое выражение с возможностью задать константу\n\n        :param value: "
          "константа в выражении")
      .def(py::init(
          [](const Variable& var, double coeff) { return LinearExpression(var, finite("LinearExpression", coeff)); }))
      .def("__repr__", [](const LinearExpression& expression) { return repr_text(expression, "LinearExpression"); })
      .def("get_terms_count", &LinearExpression::get_terms_count, kTermsCountDoc)
      .def("empty", &LinearExpression::empty, kEmptyDoc)
      .def("get_term_variable", &LinearExpression::get_term_variable, py::arg("ind"),
           "Возвращает переменную по индексу элемента в выражении\n\n        :param ind: индекс "
           "элемента в выражении\n        :return: объект переменной")
      .def("get_term_variable_idx", &LinearExpression::get_term_variable_idx, py::arg("ind"),
           "Возвращает порядковый индекс переменной в модели по индексу элемента в "
           "выражении\n\n        :param ind: индекс элемента в выражении\n        :return: индекс "
           "переменной")
      .def("get_quad_part", &LinearExpression::get_quad_part,
           "Возвращает квадратичную часть выражения\n\n        :return: квадратичная часть "
           "выражения")
      .def("get_term_coeff", &LinearExpression::get_term_coeff, py::arg("ind"),
           "Возвращает коэффициент переменной по индексу элемента в выражении\n\n        :param "
           "ind: индекс элемента в выражении\n        :return: значение коэффициента переменной")
      .def("get_constant", &LinearExpression::get_constant,
           "Возвращает константу в выражении\n\n        :return: значение константы")
      .def(
          "set_term_coeff",
          [](LinearExpression& e, int ind, double value) { e.set_term_coeff(ind, finite("set_term_coeff", value)); },
          py::arg("ind"), py::arg("value"),
          "Задает коэффициент переменной по индексу выражения\n\n        :param ind: индекс "
          "элемента в выражении\n        :param value: значение коэффициента при переменной в "
          "элементе")
      .def(
          "set_constant", [](LinearExpression& e, double value) { e.set_constant(finite("set_constant", value)); },
          py::arg("value"), "Задает константу в выражении\n\n        :param value: значение константы")
      .def(
          "add_constant",
          [](LinearExpression& e, double value) {
            // check_shift sees e and the value before add_constant changes e, so a failed check
            // does not half-apply the shift.
            check_shift("add_constant", e, value);
            e.add_constant(value);
          },
          py::arg("value"), "Добавляет константу к выражению\n\n        :param: value значение константы")
      .def(
          "add_term",
          [](LinearExpression& e, const Variable& var, double coeff) {
            // coeff defaults to 1.0, so add_term(x) adds 1*x. The term is checked against e before
            // e is modified.
            check_term("add_term", e, var, coeff);
            e.add_term(var, coeff);
          },
          py::arg("var"), py::arg("coeff") = 1.0,
          "Добавляет элемент к выражению\n\n        :param var: переменная\n        :param "
          "coeff: коэффициент к переменной")
      .def("remove_term", &LinearExpression::remove_term, py::arg("idx"), kRemoveTermDoc)
      .def("remove_variable", &LinearExpression::remove_variable, py::arg("var"),
           "Удаляет переменную из выражения\n\n        :param var: удаляемая переменная")
      .def("copy", &LinearExpression::copy, kCopyDoc)
      .def("get_name", checked<LinearExpression>(&LinearExpression::get_name), kGetNameDoc)
      .def("set_name", naming<LinearExpression>(&LinearExpression::set_name), py::arg("expr_name"), kSetNameDoc);
  // Bound outside the chain, with a LinearExpression addend only.
  def_add_expression<LinearExpression, LinearExpression>(cls);
  // bind_linear_operators adds every arithmetic and comparison overload to this same class object,
  // after all the named methods.
  bind_linear_operators(cls);
}

void bind_quad_expression(py::module_& module) {
  // QuadExpression has only a no-argument constructor, so content arrives through add_term,
  // add_expression or the operators.
  ValueClass<QuadExpression> cls(
      module, "QuadExpression",
      "Обеспечивает работу с нелинейными выражениями -     добавление/удаление элементов и "
      "изменение коэффициентов.    Элемент выражения - переменная * переменная * коэффициент.");
  cls.attr("__array_ufunc__") = py::none();
  cls.def(py::init<>(), "Создает пустое выражение")
      .def("__repr__", [](const QuadExpression& expression) { return repr_text(expression, "QuadExpression"); })
      .def("get_terms_count", &QuadExpression::get_terms_count, kTermsCountDoc)
      .def("empty", &QuadExpression::empty, kEmptyDoc)
      .def("get_term_variable1", &QuadExpression::get_term_variable1, py::arg("ind"),
           "Возвращает первую переменную по индексу элемента в выражении\n\n        :param ind: "
           "индекс элемента в выражении\n        :return: объект переменной")
      .def("get_term_variable2", &QuadExpression::get_term_variable2, py::arg("ind"),
           "Возвращает вторую переменную по индексу элемента в выражении\n\n        :param ind: "
           "индекс элемента в выражении\n        :return: объект переменной")
      .def("get_term_coeff", &QuadExpression::get_term_coeff, py::arg("ind"),
           "Возвращает коэффициент по индексу элемента в выражении\n\n        :param ind: индекс "
           "элемента в выражении\n        :return: значение коэффициента")
      .def(
          "set_term_coeff",
          [](QuadExpression& q, int ind, double value) { q.set_term_coeff(ind, finite("set_term_coeff", value)); },
          py::arg("ind"), py::arg("value"),
          "Задает коэффициент по индексу выражения\n\n        :param ind: индекс элемента в "
          "выражении\n        :param value: значение коэффициента в элементе")
      .def(
          "add_term",
          [](QuadExpression& q, const Variable& var1, const Variable& var2, double coeff) {
            // coeff defaults to 1.0, and the term is var1*var2*coeff: add_term(x, x, 3.0) adds
            // 3*x*x. The term is checked before q changes.
            check_term("add_term", q, var1, var2, coeff);
            q.add_term(var1, var2, coeff);
          },
          py::arg("var1"), py::arg("var2"), py::arg("coeff") = 1.0,
          "Добавляет элемент к выражению\n\n        :param var1: переменная 1\n        :param "
          "var2: переменная 2\n        :param coeff: коэффициент")
      .def("remove_term", &QuadExpression::remove_term, py::arg("idx"), kRemoveTermDoc)
      .def("get_linear_part", &QuadExpression::get_linear_part,
           "Получает линейную часть выражения\n        :return: линейная часть выражения")
      .def("copy", &QuadExpression::copy, kCopyDoc)
      .def("get_name", checked<QuadExpression>(&QuadExpression::get_name), kGetNameDoc)
      .def("set_name", naming<QuadExpression>(&QuadExpression::set_name), py::arg("expr_name"), kSetNameDoc);
  // The QuadExpression addend is registered before the LinearExpression one, so pybind11 tries it
  // first for every add_expression call.
  def_add_expression<QuadExpression, QuadExpression>(cls);
  def_add_expression<QuadExpression, LinearExpression>(cls);
  // Arithmetic overloads from bind_quad_operators come after the named methods.
  bind_quad_operators(cls);
}

void bind_general_expression(py::module_& module) {
  // GeneralExpression gets no name accessors, no add_term and no finite checks. get_expr, set_expr
  // and add_expr forward idx and expr to the C++ members unchanged.
  ValueClass<GeneralExpression> cls(module, "GeneralExpression", "Выражение общего вида");
  cls.attr("__array_ufunc__") = py::none();
  // add_expr is documented for plus and multiply expression types only. get_variable and
  // get_constant are documented for the variable and constant types.
  cls.def(py::init<>(), "Создает пустое выражение")
      .def("__repr__", [](const GeneralExpression& expression) { return repr_text(expression, "GeneralExpression"); })
      .def("get_expr_count", &GeneralExpression::get_expr_count, kTermsCountDoc)
      .def("get_variable", &GeneralExpression::get_variable,
           "Возвращает переменную для выражения с типом variable\n\n        :return: объект "
           "переменной")
      .def("get_type", &GeneralExpression::get_type, "Возвращает тип выражения\n\n        :return: тип выражения")
      .def("get_constant", &GeneralExpression::get_constant,
           "Возвращает значение константы для выражения с типом constant\n\n        :return: "
           "значение константы")
      .def("get_arity", &GeneralExpression::get_arity,
           "Возвращает арность выражения\n\n        :return: арность выражения")
      .def("get_expr", &GeneralExpression::get_expr, py::arg("idx"),
           "Возвращает по индексу содержащееся выражение\n\n        :param idx : индекс "
           "получаемого выражения\n        :return: выражение")
      .def("set_expr", &GeneralExpression::set_expr, py::arg("idx"), py::arg("expr"),
           "Задает выражение по индексу\n\n        :param idx : индекс выражения\n        :param "
           "expr : выражение")
      .def("add_expr", &GeneralExpression::add_expr, py::arg("expr"),
           "Добавляет выражение, для типов plus и multiply\n\n        :param expr : добавляемое "
           "выражение")
      .def("copy", &GeneralExpression::copy, kCopyDoc);
  // As with the other two classes, operators are bound last.
  bind_general_operators(cls);
}

}  // namespace velquorapy

"""Methods of the value classes: keywords and defaults, shared library
objects, errors as VelquoraException, __repr__ and docstrings."""

import pytest

import velquorapy as vq


def test_variable_has_no_constructor():
    with pytest.raises(TypeError):
        vq.Variable()


def test_empty_expressions():
    e = vq.LinearExpression(value=2.5)
    assert (e.get_constant(), e.get_terms_count(), e.empty()) == (2.5, 0, True)
    assert vq.LinearExpression().get_constant() == 0.0
    q = vq.QuadExpression()
    assert q.empty() and q.get_linear_part().empty()
    g = vq.GeneralExpression()
    assert (g.get_type(), g.get_arity(), g.get_expr_count()) == (vq.gen_expr_type.plus, -1, 0)


def test_linear_and_quadratic_views_share_data():
    e = vq.LinearExpression()
    q = e.get_quad_part()
    q.get_linear_part().add_constant(4.0)
    assert e.get_constant() == 4.0


def test_copy_is_independent():
    e = vq.LinearExpression(1.0)
    c = e.copy()
    c.set_constant(5.0)
    assert (e.get_constant(), c.get_constant()) == (1.0, 5.0)


def test_names():
    e = vq.LinearExpression()
    e.set_name(expr_name="e1")
    assert e.get_name() == "e1"
    c = vq.Constraint(vq.LinearExpression(), vq.constraint_sense.greater_equal, 2.0)
    c.set_name(constr_name="c1")
    assert c.get_name() == "c1"


def test_constraint_bounds_and_range():
    c = vq.Constraint(vq.LinearExpression(), vq.constraint_sense.equal, 3.0)
    assert (c.get_lower_bound(), c.get_upper_bound(), c.get_range()) == (3.0, 3.0, 0.0)
    c.set_range(range=2.0)
    assert c.get_upper_bound() == 5.0
    c.set_upper_bound(upper_bound=7.0)
    c.set_lower_bound(lower_bound=1.0)
    assert (c.get_lower_bound(), c.get_upper_bound()) == (1.0, 7.0)


@pytest.mark.parametrize("call", [
    lambda: vq.Constraint(vq.LinearExpression(), 1, 2.0),          # an int is no sense
    lambda: vq.LinearExpression().add_constant(),                    # missing argument
    lambda: vq.LinearExpression().set_constant(val=1.0),             # unknown keyword
    lambda: vq.QuadExpression().add_expression(vq.QuadExpression()), # no default multiplier
    lambda: vq.GeneralExpression().get_expr(idx="0"),
])
def test_wrong_arguments_raise_type_error(call):
    with pytest.raises(TypeError):
        call()


@pytest.mark.parametrize("call", [
    lambda: vq.GeneralExpression().get_constant(),
    lambda: vq.GeneralExpression().get_expr(0),
    lambda: vq.LinearExpression().get_term_coeff(0),
    lambda: vq.QuadExpression().remove_term(3),
])
def test_library_failures_raise_velquora_exception(call):
    with pytest.raises(vq.VelquoraException) as error:
        call()
    assert len(error.value.args) == 1 and error.value.args[0]


def test_repr_uses_the_text_forms():
    assert repr(vq.LinearExpression(3.14159)) == " + 3.14159"
    assert repr(vq.LinearExpression()) == ""
    assert repr(vq.Constraint(vq.LinearExpression(), vq.constraint_sense.equal, 0.0)) == "0 <= <= 0"
    assert str(vq.GeneralExpression()) == ""


@pytest.mark.parametrize("method,doc", [
    (vq.LinearExpression.add_constant,
     "Добавляет константу к выражению\n\n        :param: value значение константы"),
    (vq.LinearExpression.copy,
     "Создает копию выражения, не привязанную к модели         или другому ограничению\n\n"
     "        :return: копия выражения"),
    (vq.QuadExpression.get_linear_part,
     "Получает линейную часть выражения\n        :return: линейная часть выражения"),
    (vq.GeneralExpression.set_expr,
     "Задает выражение по индексу\n\n        :param idx : индекс выражения\n        :param expr : выражение"),
    (vq.Constraint.set_range,
     "Задаёт интервал ограничения: lower_bound <= expression <= lower_bound + range\n\n"
     "        :param range: интервал для ограничения"),
    (vq.GeneralConstraint.get_variable,
     "Пеерменная, связанная с ограничением\n\n        :return: переменная, связанная с ограничением"),
])
def test_docstrings(method, doc):
    assert method.__doc__ == doc


def test_class_docstrings():
    assert vq.Constraint.__doc__ == (
        "Работа с линейными ограничениями у модели, \n\n    позволяет работать с выражением и "
        "границами, а также удалять его")
    assert vq.Variable.__doc__ == (
        "Работа с переменной - чтение/изменение имени,     верхней и нижней границы, типа, а также удаление")

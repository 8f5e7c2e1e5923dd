"""Operators of Variable, LinearExpression, QuadExpression and
GeneralExpression: result classes, values, dispatch and in-place rules, the
power rules, and sum."""

import numpy as np
import pytest

import velquorapy as vq

L, Q, G = vq.LinearExpression, vq.QuadExpression, vq.GeneralExpression
V, C, GC = vq.Variable, vq.Constraint, vq.GeneralConstraint


@pytest.fixture
def m():
    model = vq.Model()
    for name in "xyz":
        model.add_variable(var_name=name)
    return model


def linear_terms(e):
    return {e.get_term_variable(i).get_name(): e.get_term_coeff(i) for i in range(e.get_terms_count())}


def quad_terms(q):
    return {(q.get_term_variable1(i).get_name(), q.get_term_variable2(i).get_name()): q.get_term_coeff(i)
            for i in range(q.get_terms_count())}


def operands(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    return {"v": x, "w": y, "e": L(x, 2.0) + 1.0, "f": L(y, 3.0), "q": x * y, "r": y * y,
            "g": G() + x, "h": G() + y, "x": 2.0}


# (expression, class of the result); every registered combination.
RESULTS = [
    ("v + x", L), ("v - x", L), ("x - v", L), ("v - w", L), ("x + v", L), ("v + w", L),
    ("v * x", L), ("v * w", Q), ("v / x", L), ("x * v", L), ("-v", L),
    ("v >= x", C), ("v <= x", C), ("v >= w", C), ("v == w", C), ("v == x", C),
    ("v * e", Q), ("v * q", G), ("v * g", G), ("v / w", G), ("v / e", G), ("v / q", G),
    ("v / g", G), ("v + e", L), ("v + q", Q), ("v + g", G), ("v - e", L), ("v - q", Q),
    ("v - g", G), ("v == g", GC), ("v >= e", C),
    ("e - q", L), ("e - g", G), ("e * q", G), ("e * f", Q), ("e * g", G), ("e / q", G),
    ("e / f", G), ("e / v", G), ("e + x", L), ("x + e", L), ("x / e", G), ("e + v", L),
    ("e + q", L), ("e + g", G), ("e + f", L), ("e - f", L), ("e - x", L), ("x - e", L),
    ("-e", L), ("e * v", Q), ("e - v", L), ("e * x", L), ("x * e", L), ("e / x", L),
    ("e >= f", C), ("e >= v", C), ("e == v", C), ("e == f", C), ("e == q", C),
    ("e <= x", C), ("e >= x", C), ("e == x", C),
    ("q * v", G), ("q * e", G), ("q * r", G), ("q * g", G), ("q / v", G), ("q / e", G),
    ("q / r", G), ("q / g", G), ("q + x", Q), ("x + q", Q), ("q + v", Q), ("q + e", Q),
    ("q + g", G), ("q + r", Q), ("q - r", Q), ("q - x", Q), ("x - q", Q), ("-q", Q),
    ("q - v", Q), ("q - e", Q), ("q - g", G), ("q * x", Q), ("x * q", Q), ("q / x", Q),
    ("q >= r", C), ("q <= v", C), ("q <= e", C), ("q >= v", C), ("q >= e", C),
    ("q == v", C), ("q == e", C), ("q == r", C), ("q <= r", C), ("q <= x", C),
    ("q >= x", C), ("q == x", C),
    ("g + x", G), ("x + g", G), ("g + v", G), ("g + e", G), ("g + q", G), ("g + h", G),
    ("g * v", G), ("g * e", G), ("g * q", G), ("g * h", G), ("g / v", G), ("g / e", G),
    ("g / q", G), ("g / h", G), ("g - h", G), ("g - x", G), ("x - g", G), ("-g", G),
    ("g - v", G), ("g - q", G), ("g - e", G), ("g * x", G), ("x * g", G), ("g / x", G),
    ("g == v", GC),
    # reflected through the other operand's registrations
    ("v <= e", C), ("e <= f", C), ("e <= v", C), ("v <= q", C), ("e >= q", C),
]


@pytest.mark.parametrize("expression,result", RESULTS)
def test_operator_result_class(m, expression, result):
    assert type(eval(expression, {}, operands(m))) is result


@pytest.mark.parametrize("expression", [
    "2 / v", "g <= 0", "g >= v", "v < w", "v > 1", "e / g", "v ** 2.0", "v + 'a'",
])
def test_unsupported_operands_raise_type_error(m, expression):
    with pytest.raises(TypeError):
        eval(expression, {}, operands(m))


@pytest.mark.parametrize("expression", ["g == 1.0", "1.0 == g", "e == g", "v == 'x'"])
def test_equality_without_registration_is_false(m, expression):
    assert eval(expression, {}, operands(m)) is False


def test_values_of_linear_results(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    e = 3.0 - 2 * x + y / 4 - (x - 1)
    assert linear_terms(e) == {"x": -3.0, "y": 0.25}
    assert e.get_constant() == 4.0
    assert linear_terms(x + True) == {"x": 1.0} and (x + True).get_constant() == 1.0


def test_values_of_quadratic_results(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    q = (x + 1.0) * (y * 2.0) - x
    assert quad_terms(q) == {("x", "y"): 2.0}
    assert linear_terms(q.get_linear_part()) == {"y": 2.0, "x": -1.0}


@pytest.mark.parametrize("expression,lower,upper", [
    ("x + y <= 4", -np.inf, 4.0), ("x + y >= 4", 4.0, np.inf), ("x + y == 4", 4.0, 4.0),
    ("x <= y", 0.0, np.inf), ("4 >= x", -np.inf, 4.0), ("4 <= x + y", 4.0, np.inf),
])
def test_comparisons_build_constraints_with_their_bounds(m, expression, lower, upper):
    c = eval(expression, {}, {"x": m.get_variable("x"), "y": m.get_variable("y")})
    assert (c.get_lower_bound(), c.get_upper_bound()) == (lower, upper)


def test_in_place_forms_change_shared_objects_and_new_values_rebind(m):
    x = m.get_variable("x")
    e = L(x, 1.0)
    f = e
    e += 2.0
    assert f.get_constant() == 2.0
    e += x
    assert e is not f and f.get_terms_count() == 1 and linear_terms(e) == {"x": 2.0}
    e += G()
    assert type(e) is G
    v = x
    v += 1.0
    assert type(v) is L and type(x) is V


def test_general_in_place_with_number_replaces_the_node(m):
    g = G() + m.get_variable("x")
    g -= 1.0
    assert g.get_type() == vq.gen_expr_type.minus and g.get_expr_count() == 2
    h = G()
    h += 1.0
    assert h.get_type() == vq.gen_expr_type.plus and h.get_expr_count() == 1


@pytest.mark.parametrize("n,result", [(0, float), (1, V), (2, Q), (3, G), (-1, G)])
def test_variable_power(m, n, result):
    p = m.get_variable("x") ** n
    assert type(p) is result
    if result is G:
        assert p.get_type() == vq.gen_expr_type.func_pow
        assert p.get_expr(1).get_constant() == float(n)


def test_first_power_is_the_operand_itself(m):
    x = m.get_variable("x")
    g = G() + x
    assert x ** 1 is x and g ** 1 is g


def test_expression_powers(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    e = L(x, 1.0) + 1.0
    assert e ** 0 == 1.0 and type(e ** 1) is L
    assert quad_terms(e ** 2) == {("x", "x"): 1.0}
    assert type(e ** 3) is G
    e.get_quad_part().add_term(x, y, 1.0)
    assert type(e ** 2) is G
    q = Q()
    q.add_expression(L(y, 2.0), 1.0)
    assert type(q ** 1) is L and type(q ** 2) is Q
    q.add_term(x, y)
    assert type(q ** 2) is G
    g = G() + x
    assert g ** 0 == 1.0 and type(g ** 1) is G and (g ** 2).get_type() == vq.gen_expr_type.func_pow


def test_numpy_operands(m):
    x = m.get_variable("x")
    assert linear_terms(np.float64(2.0) * x) == {"x": 2.0}
    assert linear_terms(x * np.int64(3)) == {"x": 3.0}
    assert type(x ** np.int32(2)) is Q
    with pytest.raises(TypeError):
        np.array([1.0, 2.0]) * x


# A variable times a float takes a shorter way than the other operators: it
# must give, and fail with, what the registered __mul__ and __rmul__ give.
@pytest.mark.parametrize("factor", [2.5, -0.0, 1e300, np.float64(3.0), 7, True])
def test_float_products_match_the_registered_operators(m, factor):
    x = m.get_variable("x")
    for product, registered in ((factor * x, V.__rmul__(x, factor)), (x * factor, V.__mul__(x, factor))):
        assert type(product) is type(registered) and repr(product) == repr(registered)
        assert linear_terms(product) == linear_terms(registered)


def test_float_products_fail_as_the_registered_operators(m):
    y = m.get_variable("y")
    m.remove(y)
    x = m.get_variable("x")
    for variable, factor in ((x, float("nan")), (x, float("-inf")), (y, 2.0), (V.__new__(V), 2.0)):
        with pytest.raises(Exception) as registered:
            V.__rmul__(variable, factor)
        for product in (lambda: factor * variable, lambda: variable * factor):
            with pytest.raises(registered.type) as raised:
                product()
            assert str(raised.value) == str(registered.value)


# Operands of other classes meet a variable's * as Python's protocol has it:
# each side's operator asked once, in order, their answer kept.
def test_products_with_other_classes_follow_the_protocol(m):
    x = m.get_variable("x")
    calls = []

    class Other:
        def __mul__(self, other):
            calls.append("mul")
            return NotImplemented

        def __rmul__(self, other):
            calls.append("rmul")
            return "theirs"

    assert x * Other() == "theirs" and calls == ["rmul"]
    calls.clear()
    with pytest.raises(TypeError):
        Other() * x
    assert calls == ["mul"]
    assert type(x * x) is Q and type(L(x, 2.0) * x) is Q and type(x * L(x, 2.0)) is Q


def test_sum(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    empty = vq.sum([])
    assert type(empty) is L and empty.empty() and empty.get_constant() == 0.0
    s = vq.sum([x, 2, np.float64(0.5), np.int64(1), L(y, 3.0)])
    assert linear_terms(s) == {"x": 1.0, "y": 3.0} and s.get_constant() == 3.5
    assert type(vq.sum([x * y, 1])) is Q
    linear_only = Q()
    linear_only.add_expression(L(y, 1.0), 1.0)
    assert type(vq.sum([x, linear_only])) is L
    assert type(vq.sum(v for v in [x, G(), y * y])) is G
    with pytest.raises(TypeError):
        vq.sum(5)


def test_operand_classes_are_unhashable_and_show_their_text(m):
    x, y = m.get_variable("x"), m.get_variable("y")
    for value in (x, L(x, 1.0), x * y, G() + x):
        with pytest.raises(TypeError):
            hash(value)
    assert repr(x) == "Continuous: 0 <= x <= inf"
    assert repr(x * y * 2 + x) == " + 2*x*y  + 1*x"
    assert repr(L(x, 1.0) + y * 2 - 3) == " + 1*x + 2*y - 3"
    assert str(vq.MathFunc.sqrt(x) == y) == "y == sqrt(x)"

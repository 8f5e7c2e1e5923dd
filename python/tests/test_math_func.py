"""MathFunc: its registration, and the nodes it builds from what Python can pass."""
import pytest

import velquorapy as vq

UNARY = ["sqrt", "sqr", "exp", "log", "log2", "log10", "sin", "cos", "tan", "logistic", "tanh"]
NEEDS_EXPRESSIONS = pytest.mark.skipif(
    not hasattr(vq, "GeneralExpression"), reason="the expression classes are not bound in this build"
)


@pytest.mark.parametrize("name", UNARY + ["pow", "signpow"])
def test_docstring_of_every_overload(name):
    doc = f"Получает выражение с функцией{name}\n\n:return: выражение с функцией{name}"
    text = getattr(vq.MathFunc, name).__doc__
    assert doc in text
    assert text.replace(doc, "").strip() == ""


def test_class():
    assert vq.MathFunc.__doc__ == "Математические функции для нелинейных функций"
    assert isinstance(vq.MathFunc(), vq.MathFunc)
    with pytest.raises(TypeError):
        vq.MathFunc.sqrt("x")


@NEEDS_EXPRESSIONS
def test_numbers_and_ints_build_nodes():
    node = vq.MathFunc.sqrt(2)  # the int reaches the float overload
    assert node.get_type() == vq.gen_expr_type.func_square_root
    assert node.get_expr(0).get_constant() == 2.0
    power = vq.MathFunc.pow(2.0, 3)
    assert power.get_type() == vq.gen_expr_type.func_pow
    assert [power.get_expr(i).get_constant() for i in range(2)] == [2.0, 3.0]


@pytest.mark.skipif(not hasattr(vq, "Model"), reason="the model class is not bound in this build")
def test_variables_and_expressions():
    model = vq.Model()
    x = model.add_variable()
    node = vq.MathFunc.pow(x, 2)  # (Variable, float)
    assert node.get_type() == vq.gen_expr_type.func_pow
    assert node.get_expr(0).get_type() == vq.gen_expr_type.variable
    g = vq.MathFunc.exp(x)
    wrapped = vq.MathFunc.signpow(g, x)
    assert wrapped.get_expr(0).get_type() == vq.gen_expr_type.func_exp
    other = vq.Model().add_variable()
    with pytest.raises(vq.VelquoraException):
        vq.MathFunc.pow(x, other)

"""Variable lists: names from a prefix and index items, bounds once or per
variable, sizes checked before anything is added."""

import math

import pytest

import velquorapy as vq

INDEX_LOWER = "Размеры массивов индексов и нижних границ не совпадают."
INDEX_UPPER = "Размеры массивов индексов и верхних границ не совпадают."


@pytest.fixture
def model():
    return vq.Model()


def described(variables):
    return [(v.get_name(), v.get_lower_bound(), v.get_upper_bound(), v.get_type()) for v in variables]


def test_binary_list(model):
    bs = model.binary_var_list([0, 1, 2], "b")
    assert described(bs) == [(f"b_{i}", 0.0, 1.0, vq.variable_type.binary) for i in range(3)]
    assert model.get_objective().get_terms_count() == 0


def test_names_from_ints_and_tuples(model):
    xs = model.continuous_var_list([3, -1, (1, 2), ()], name="x")
    assert [v.get_name() for v in xs] == ["x_3", "x_-1", "x_1_2", "x"]
    assert described(xs)[0][1:] == (0.0, math.inf, vq.variable_type.continuous)
    assert [v.get_name() for v in model.continuous_var_list([0], name="")] == ["_0"]


@pytest.mark.parametrize("lb,ub,expected", [
    ([1.0, 2.0], [3.0, 4.0], [(1.0, 3.0), (2.0, 4.0)]),
    (1, 9, [(1.0, 9.0), (1.0, 9.0)]),
    (-1.0, [3, 4], [(-1.0, 3.0), (-1.0, 4.0)]),
    ([1, 2], 8.0, [(1.0, 8.0), (2.0, 8.0)]),
])
def test_bound_overloads(model, lb, ub, expected):
    ys = model.integer_var_list([(1, 2), (1, 3)], lb, ub, "y")
    assert [(v.get_lower_bound(), v.get_upper_bound()) for v in ys] == expected
    assert [v.get_name() for v in ys] == ["y_1_2", "y_1_3"]
    assert all(v.get_type() == vq.variable_type.integer for v in ys)


def test_defaults_by_keyword(model):
    zs = model.integer_var_list(indicies=[0, 1], ub=[5, 6], name="z")
    assert [(v.get_lower_bound(), v.get_upper_bound()) for v in zs] == [(0.0, 5.0), (0.0, 6.0)]


@pytest.mark.parametrize("lb,ub,text", [
    ([0.0, 0.0], [1.0], INDEX_UPPER),
    ([0.0], [1.0, 1.0], INDEX_LOWER),
    (0.0, [1.0], INDEX_UPPER),
    ([0.0], 1.0, INDEX_LOWER),
])
def test_size_mismatch_adds_nothing(model, lb, ub, text):
    with pytest.raises(vq.VelquoraException, match="^" + text + "$"):
        model.continuous_var_list([0, 1], lb, ub, "x")
    assert model.get_variables_count() == 0


@pytest.mark.parametrize("indices,lb", [([0, 1.5], 0.0), ([0, 2 ** 31], 0.0), ([0, 1], [0.0, "a"])])
def test_bad_items_fail_after_the_earlier_variables(model, indices, lb):
    with pytest.raises(TypeError, match="indicies|lb"):
        model.continuous_var_list(indices, lb, 10.0, "x")
    assert model.get_variables_count() == 1


def test_library_failure_keeps_earlier_variables(model):
    with pytest.raises(vq.VelquoraException):
        model.continuous_var_list([0, 1, 2], [0.0, 5.0, 0.0], [1.0, 1.0, 1.0], "x")
    assert model.get_variables_count() == 1


def test_empty_and_refused_index_lists(model):
    assert model.continuous_var_list([], name="x") == []
    with pytest.raises(TypeError):
        model.continuous_var_list((0, 1), name="x")

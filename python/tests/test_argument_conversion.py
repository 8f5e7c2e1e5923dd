"""Bulk input of MatrixModel: numbers, lists, NumPy arrays, SciPy CSR
matrices; every refused kind raises VelquoraException with its catalog text."""

import math

import numpy as np
import pytest
import scipy.sparse as sp

import velquorapy as vq

MSG = {
    141: 'Ошибка конвертации элемента с индексом {}, значение "{}"',
    145: "Ожидается двумерная матрица",
    146: "Кол-во типов переменных должно соответствовать кол-ву переменных",
    147: "Невозможно сконвертировать var_types в velquora::variable_type",
    148: "Кол-во коэффициентов переменных в ЦФ должно соответствовать кол-ву переменных",
    149: "Количество значений в правой части должно совпадать с количеством ограничений",
    150: "Невозможно сконвертировать правую часть ограничений в double",
    151: "Количество значений senses должно совпадать с количеством ограничений",
    152: "Невозможно сконвертировать senses в velquora::constraint_sense",
    153: "Невозможно сконвертировать коэффициенты в double",
    154: "Невалидный объект матрицы. Ожидается валидный объект scipy.sparse.csr_matrix или numpy.array",
    155: "Нет данных для ограничения, невозможно добавить пустое ограничение",
    157: "Матрица, задающая квадратичное выражение, должна быть квадратной",
    158: "Количество переменных должно быть положительным",
    159: "Количество переменных в матрице должно быть равно количеству переменных в модели",
    160: "Невозможно сконвертировать lower_bounds в double или массив double",
    161: "Кол-во верхних границ должно соответствовать кол-ву переменных",
    162: "Невозможно сконвертировать upper_bounds в double или массив double",
    163: "Невозможно сконвертировать линейные коэффициенты в double или массив double",
    164: "Кол-во нижних границ должно соответствовать кол-ву переменных",
}


def raises(entry, *args):
    return pytest.raises(vq.VelquoraException, match="^" + _escape(MSG[entry].format(*args)) + "$")


def _escape(text):
    import re
    return re.escape(text)


def read_back(matrix_model, tmp_path):
    """The matrix model as a Model read from its LP file."""
    path = str(tmp_path / "m.lp")
    matrix_model.write_lp(path)
    model = vq.Model()
    model.read_lp(path)
    return model


def variables(model):
    """The variables in the order they were added (an LP file may list them
    in another order; their default names keep it)."""
    return [model.get_variable("x#%d" % i) for i in range(model.get_variables_count())]


def bounds(model):
    return [(v.get_lower_bound(), v.get_upper_bound()) for v in variables(model)]


def rows(model):
    """Each constraint as (lower, upper, {variable name: coefficient})."""
    result = []
    for i in range(model.get_constraints_count()):
        c = model.get_constraint(i)
        e = c.get_linear_expression()
        terms = {e.get_term_variable(k).get_name(): e.get_term_coeff(k)
                 for k in range(e.get_terms_count())}
        result.append((c.get_lower_bound(), c.get_upper_bound(), terms))
    return result


def matrix_model(count):
    m = vq.MatrixModel()
    m.add_variables(count=count)
    return m


INF = math.inf

# Every accepted kind of bound argument, for three variables.
ACCEPTED_BOUNDS = [
    (2.5, [2.5] * 3),
    (3, [3.0] * 3),
    (True, [1.0] * 3),
    (np.float64(1.5), [1.5] * 3),
    (np.float32(0.5), [0.5] * 3),
    (np.int64(4), [4.0] * 3),
    ([1, 2.5, True], [1.0, 2.5, 1.0]),
    ([np.int64(1), np.float32(2.0), 3], [1.0, 2.0, 3.0]),
    (np.array([1.0, 2.0, 3.0]), [1.0, 2.0, 3.0]),
    (np.array([1.0, 2.0, 3.0], dtype=np.float32), [1.0, 2.0, 3.0]),
    (np.array([1, 2, 3], dtype=np.int32), [1.0, 2.0, 3.0]),
    (np.array([1, 2, 3], dtype=np.int64), [1.0, 2.0, 3.0]),
    (np.arange(6, dtype=np.float64)[::2], [0.0, 2.0, 4.0]),
]


@pytest.mark.parametrize("given,expected", ACCEPTED_BOUNDS)
def test_lower_bounds_of_every_accepted_kind(given, expected, tmp_path):
    m = vq.MatrixModel()
    m.add_variables(lower_bounds=given, upper_bounds=10.0, count=3)
    assert [lb for lb, _ in bounds(read_back(m, tmp_path))] == expected


@pytest.mark.parametrize("given", [
    (1.0, 2.0, 3.0),
    np.array([1, 2, 3], dtype=np.int16),
    np.ones((3, 1)),
    "1.0",
    {1: 2},
    2 ** 70,
])
def test_refused_lower_bounds(given):
    with raises(160):
        vq.MatrixModel().add_variables(lower_bounds=given, count=3)


def test_list_item_of_no_accepted_kind_names_its_position_and_text():
    with raises(141, 1, "a"):
        vq.MatrixModel().add_variables(lower_bounds=[1, "a"], count=2)
    with raises(141, 2, "abc"):
        vq.MatrixModel().add_variables(upper_bounds=[1.0, 2.0, "abc"], count=3)
    with raises(141, 0, str(2 ** 64)):
        vq.MatrixModel().add_variables(lower_bounds=[2 ** 64], count=1)


def test_long_item_text_is_cut_at_4095_bytes():
    with pytest.raises(vq.VelquoraException) as error:
        vq.MatrixModel().add_variables(lower_bounds=["я" * 5000], count=1)
    text = str(error.value)
    assert len(text.encode()) <= 4095
    assert text.startswith(MSG[141].format(0, "я")[:-2])


def test_defaults_add_continuous_variables_from_zero_to_infinity(tmp_path):
    m = vq.MatrixModel()
    m.add_variables(count=3)
    model = read_back(m, tmp_path)
    assert bounds(model) == [(0.0, INF)] * 3
    assert all(v.get_type() == vq.variable_type.continuous for v in variables(model))


def test_single_and_per_variable_values_mix(tmp_path):
    m = vq.MatrixModel()
    m.add_variables(-1.0, [1.0, 2.0, 3.0], [1.0, 0.0, 2.0],
                    [vq.variable_type.integer, 0, np.int32(2)], 3)
    model = read_back(m, tmp_path)
    assert bounds(model) == [(-1.0, 1.0), (-1.0, 2.0), (-1.0, 3.0)]
    assert [v.get_type() for v in variables(model)] == [
        vq.variable_type.integer, vq.variable_type.continuous, vq.variable_type.integer]
    objective = model.get_objective()
    assert {objective.get_term_variable(i).get_name(): objective.get_term_coeff(i)
            for i in range(objective.get_terms_count())} == {"x#0": 1.0, "x#2": 2.0}


@pytest.mark.parametrize("kwargs,entry", [
    (dict(lower_bounds=[0, 1]), 164),
    (dict(upper_bounds=[0, 1]), 161),
    (dict(upper_bounds=None, lower_bounds=[1, 2, 3, 4]), 164),
    (dict(upper_bounds=[1, 2, "x"][:2]), 161),
    (dict(upper_bounds=object()), 162),
    (dict(obj_values=1.0), 148),
    (dict(obj_values=[1.0, 2.0]), 148),
    (dict(obj_values="q"), 163),
    (dict(var_types=[0, 5, 0]), 147),
    (dict(var_types=[0, -1, 0]), 147),
    (dict(var_types=np.array([0, 2 ** 40, 0])), 147),
    (dict(var_types=2.0), 147),
    (dict(var_types=[0, 1]), 146),
])
def test_refused_variable_arguments_add_nothing(kwargs, entry, tmp_path):
    m = vq.MatrixModel()
    with raises(entry):
        m.add_variables(count=3, **kwargs)
    assert m.get_variables_count() == 0


@pytest.mark.parametrize("count", [0, -2])
def test_count_must_be_positive(count):
    with raises(158):
        vq.MatrixModel().add_variables(count=count)


def test_count_beyond_32_bits_is_a_type_error():
    with pytest.raises(TypeError):
        vq.MatrixModel().add_variables(count=2 ** 32)


def test_objective_single_zero_means_none_and_single_one_fits_one_variable(tmp_path):
    m = vq.MatrixModel()
    m.add_variables(obj_values=0.0, count=3)
    m.add_variables(obj_values=1.0, count=1)
    assert read_back(m, tmp_path).get_objective().get_terms_count() == 1


def test_senses_and_rhs_are_broadcast_to_every_row(tmp_path):
    m = matrix_model(3)
    m.add_constraints(np.array([[1.0, 2.0, 0.0], [0.0, 1.0, 1.0]]), vq.constraint_sense.less_equal, 5)
    assert rows(read_back(m, tmp_path)) == [
        (-INF, 5.0, {"x#0": 1.0, "x#1": 2.0}), (-INF, 5.0, {"x#1": 1.0, "x#2": 1.0})]


@pytest.mark.parametrize("senses", [
    [vq.constraint_sense.greater_equal, vq.constraint_sense.equal],
    [2, 0],
    np.array([2, 0], dtype=np.int32),
    np.array([2, 0], dtype=np.int64),
])
def test_senses_per_row(senses, tmp_path):
    m = matrix_model(2)
    m.add_constraints(sp.csr_matrix(np.eye(2)), senses, np.array([1.0, 2.0]))
    assert rows(read_back(m, tmp_path)) == [(1.0, INF, {"x#0": 1.0}), (2.0, 2.0, {"x#1": 1.0})]


@pytest.mark.parametrize("senses,rhs,entry", [
    ([1, 1, 1], 0.0, 151),
    (3, 0.0, 152),
    ([1, -1], 0.0, 152),
    (np.array([1, 2 ** 33]), 0.0, 152),
    (None, 0.0, 152),
    ([1, "x"], 0.0, 141),
    (1, [1.0, 2.0, 3.0], 149),
    (1, None, 150),
    (1, "5", 150),
])
def test_refused_senses_and_rhs_add_no_row(senses, rhs, entry, tmp_path):
    m = matrix_model(2)
    args = (1, "x") if entry == 141 else ()
    with raises(entry, *args):
        m.add_constraints(np.eye(2), senses, rhs)
    assert read_back(m, tmp_path).get_constraints_count() == 0


def test_csr_rows_become_constraints_including_empty_ones(tmp_path):
    A = sp.csr_matrix(np.array([[1.0, 0.0, 2.0], [0.0, 0.0, 0.0], [0.0, -1.0, 0.0]]))
    m = matrix_model(3)
    m.add_constraints(A, vq.constraint_sense.greater_equal, [1.0, 2.0, 3.0])
    assert rows(read_back(m, tmp_path)) == [
        (1.0, INF, {"x#0": 1.0, "x#2": 2.0}), (2.0, INF, {}), (3.0, INF, {"x#1": -1.0})]


def test_csr_with_int64_indices_and_float32_data(tmp_path):
    A = sp.csr_matrix(np.array([[0.0, 3.0]], dtype=np.float32))
    A.indices = A.indices.astype(np.int64)
    A.indptr = A.indptr.astype(np.int64)
    m = matrix_model(2)
    m.add_constraints(A, 1, 4.0)
    assert rows(read_back(m, tmp_path)) == [(-INF, 4.0, {"x#1": 3.0})]


class FakeCsr:
    """An object with the attributes of a CSR matrix and any structure."""

    def __init__(self, shape, data, indices, indptr, format="csr"):
        self.format = format
        self._shape = shape
        self.data = np.asarray(data, dtype=np.float64)
        self.indices = np.asarray(indices)
        self.indptr = np.asarray(indptr)


@pytest.mark.parametrize("matrix", [
    FakeCsr((1, 2), [1.0], [0], [1, 1]),                 # indptr does not start at 0
    FakeCsr((2, 2), [1.0, 1.0], [0, 1], [0, 2, 1]),      # decreasing indptr
    FakeCsr((2, 2), [1.0], [0], [0, 1]),                 # indptr too short
    FakeCsr((1, 2), [1.0], [0], [0, 5]),                 # beyond the data
    FakeCsr((1, 2), [1.0], [2], [0, 1]),                 # column out of range
    FakeCsr((1, 2), [1.0], [-1], [0, 1]),                # negative column
    FakeCsr((1, 2), [1.0], [2 ** 32], [0, 1]),           # column beyond 32 bits
    FakeCsr((1,), [1.0], [0], [0, 1]),                   # shape of one item
    FakeCsr((-1, 2), [], [], [0]),                       # negative shape
    FakeCsr((1, 2), [1.0], [0], [0, 1], format="csc"),
    sp.csc_matrix(np.eye(2)),
    np.eye(2, dtype=bool),
    [[1.0, 0.0], [0.0, 1.0]],
    None,
])
def test_refused_matrices_add_nothing(matrix, tmp_path):
    m = matrix_model(2)
    with raises(154):
        m.add_constraints(matrix, 1, 0.0)
    assert read_back(m, tmp_path).get_constraints_count() == 0


def test_matrix_of_one_dimension():
    with raises(145):
        matrix_model(2).add_constraints(np.array([1.0, 2.0]), 1, 0.0)


def test_matrix_columns_must_match_the_variables():
    with raises(159):
        matrix_model(3).add_constraints(np.eye(2), 1, 0.0)


@pytest.mark.parametrize("P", [
    np.array([[1.0, 2.0], [2.0, 4.0]]),
    np.array([[1, 2], [2, 4]], dtype=np.int32),
    sp.csr_matrix(np.array([[1.0, 2.0], [2.0, 4.0]])),
])
def test_objective_from_dense_and_sparse_p(P, tmp_path):
    m = matrix_model(2)
    m.set_objective(P, [1.0, 0.0], vq.objective_sense.maximize)
    m.write_lp(str(tmp_path / "m.lp"))
    text = open(tmp_path / "m.lp").read()
    assert "Maximize\n obj: x#0 + [ x#0^2 + 4 x#0 * x#1 + 4 x#1^2 ]/ 2" in text


def test_objective_without_p_or_q_changes_nothing(tmp_path):
    m = matrix_model(2)
    m.set_objective(q=[1.0, 1.0])
    m.set_objective()
    m.set_objective(q=0)
    assert read_back(m, tmp_path).get_objective().get_terms_count() == 2


@pytest.mark.parametrize("P,entry", [(np.ones((2, 3)), 157), (np.eye(3), 159), ("P", 154)])
def test_refused_quadratic_parts(P, entry):
    with raises(entry):
        matrix_model(2).set_objective(P)
    with raises(entry):
        matrix_model(2).add_constraint(P, sense=vq.constraint_sense.less_equal, r=1.0)


def test_add_constraint_forms(tmp_path):
    m = matrix_model(2)
    m.add_constraint(q=np.array([1.0, 2.0]), sense=vq.constraint_sense.equal, r=3.0)
    m.add_constraint(sp.csr_matrix(np.eye(2)), [1.0, 0.0], vq.constraint_sense.less_equal, 4.0)
    m.add_constraint(np.eye(2), None, vq.constraint_sense.greater_equal, 5.0)
    model = read_back(m, tmp_path)
    assert model.get_constraints_count() == 3
    assert rows(model)[0] == (3.0, 3.0, {"x#0": 1.0, "x#1": 2.0})
    with raises(155):
        m.add_constraint(sense=vq.constraint_sense.equal, r=1.0)
    with raises(153):
        m.add_constraint(q="q", sense=vq.constraint_sense.equal, r=1.0)


def test_numpy_is_not_imported_by_plain_arguments():
    import subprocess
    import sys
    code = ("import sys, velquorapy as vq\n"
            "m = vq.MatrixModel(); m.add_variables(lower_bounds=[0, 1], count=2)\n"
            "m.add_constraints.__doc__\n"
            "try:\n    m.add_constraints([[1.0]], 1, 0.0)\nexcept vq.VelquoraException: pass\n"
            "assert 'numpy' not in sys.modules\n")
    subprocess.run([sys.executable, "-c", code], check=True)


def test_matrix_model_surface(tmp_path):
    m = vq.MatrixModel("mm")
    assert not isinstance(m, vq.Model)
    for missing in ("add_variable", "read", "get_variable", "set_log_callback"):
        assert not hasattr(m, missing)
    m.set_int_param(param_name="threads", param_value=2)
    assert m.get_int_param("threads") == 2
    m.add_variables(count=2)
    m.set_objective_offset(offset=1.5)
    m.write(str(tmp_path / "m.lp"))
    assert "1.5" in open(tmp_path / "m.lp").read()
    with pytest.raises(vq.VelquoraException):
        m.solve()
    m.clear()
    assert m.get_variables_count() == 0

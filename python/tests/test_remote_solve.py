"""Models solved on the stand-in of the service from Python: a model read
from a file, solved while the caller waits and started without waiting, its
result then read back by the calculation id, under neutral names mapped back;
a matrix model built from arrays and its result's arrays."""

import os
import time

import numpy as np
import pytest

import velquorapy as vq

# The tree's data folder setting, else the folder beside the checkout.
SHARED_DATA = os.environ.get("VELQUORA_SHARED_DATA") or os.path.join(
    os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "shared", "data")
AFIRO = os.path.join(SHARED_DATA, "netlib", "afiro.mps")
AFIRO_OPTIMUM = -464.7531428571  # published; the service sends eight digits


@pytest.fixture
def afiro(stand_in, tmp_path):
    if not os.path.exists(AFIRO):
        pytest.skip("no %s: the shared data folder is absent" % AFIRO)
    model = vq.Model()
    model.read(AFIRO)
    model.set_bool_param("log_to_console", False)
    (tmp_path / "tmp").mkdir()
    model.set_string_param("temp_folder_path", str(tmp_path / "tmp"))
    return model


def expect_solved(model, result):
    assert result.get_solve_result() == vq.solve_result.success
    assert result.get_solution_status() == vq.solution_status.optimal
    assert result.get_objective_value() == pytest.approx(AFIRO_OPTIMUM, abs=1e-4)
    # The values of the model's own variables give the optimum: names were mapped back.
    assert result.get_expression_value(model.get_objective()) == pytest.approx(AFIRO_OPTIMUM, abs=1e-4)


def test_solved_while_the_caller_waits(afiro, tmp_path):
    mapping = str(tmp_path / "names.map")
    result = afiro.solve_remote(name_mapping_file=mapping)
    expect_solved(afiro, result)
    assert result.get_variable_value("X01") == pytest.approx(80.0)
    assert len(afiro.get_calc_uid()) == 32
    # Read back without the mapping, the model's names are unknown.
    assert vq.SolveResult(afiro.get_calc_uid(), "").get_variable_value("X01") == 0.0


def test_started_then_read_back_by_its_id(afiro, tmp_path):
    mapping = str(tmp_path / "names.map")
    afiro.solve_remote_async(mapping)
    uid = afiro.get_calc_uid()
    assert len(uid) == 32
    result = vq.SolveResult(uid, mapping)
    for _ in range(1200):
        if result.get_solve_result() == vq.solve_result.success:
            break
        time.sleep(0.05)
        result = vq.SolveResult(uid, mapping)
    expect_solved(afiro, result)
    assert afiro.get_remote_solve_log(uid) != ""


def test_a_matrix_model_and_its_arrays(stand_in, tmp_path):
    # min 2x + 3y + 5z  s.t.  x + y + z >= 4,  x <= 3: x = 3, y = 1, z = 0;
    # duals 3 and -1, z's reduced cost 2.
    model = vq.MatrixModel("plan")
    model.set_bool_param("log_to_console", False)
    (tmp_path / "tmp").mkdir()
    model.set_string_param("temp_folder_path", str(tmp_path / "tmp"))
    model.add_variables(obj_values=np.array([2.0, 3.0, 5.0]), count=3)
    model.add_constraints(np.array([[1.0, 1.0, 1.0], [1.0, 0.0, 0.0]]),
                          [vq.constraint_sense.greater_equal, vq.constraint_sense.less_equal], [4.0, 3.0])
    result = model.solve_remote()
    assert isinstance(result, vq.MatrixSolveResult)
    assert result.get_solve_result() == vq.solve_result.success
    assert result.get_objective_value() == 9.0
    assert result.get_solution_vector().tolist() == [3.0, 1.0, 0.0]
    assert result.get_dual_values_vector().tolist() == [3.0, -1.0]
    assert result.get_reduced_costs_vector().tolist() == [0.0, 0.0, 2.0]
    assert result.get_solution_vector().dtype == np.float64
    assert repr(result) == "Solve is successful.\nGap: 0 %.\nSolution is optimal\nObjective value: 9\nBest bound: 9"

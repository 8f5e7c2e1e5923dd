"""Results rebuilt from a calculation id against the stand-in of the service:
a model written under neutral names, solved there and read back with its
names mapped back; ids that give no solution; the interpreter lock left free
while the service answers."""

import threading

import numpy as np
import pytest

import velquorapy as vq


@pytest.fixture
def solved(stand_in, tmp_path):
    """min 2x + 3y + 5z  s.t.  c1: x + y + z >= 4,  c2: x <= 3: x = 3, y = 1, z = 0
    (duals 3 and -1, z's reduced cost 2), uploaded under neutral names.
    The model, the names-mapping file and the calculation id."""
    model = vq.Model("plan")
    model.set_bool_param("log_to_console", False)
    x = model.add_variable(var_name="x", obj_value=2.0)
    y = model.add_variable(var_name="y", obj_value=3.0)
    z = model.add_variable(var_name="z", obj_value=5.0)
    model.add_constraint(x + y + z >= 4, "c1")
    model.add_constraint(x <= 3, "c2")
    mapping = str(tmp_path / "names.map")
    model_file = str(tmp_path / "plan.mps")
    model.write(model_file, mapping)
    return model, mapping, stand_in.calculation(model_file)


def test_a_calculation_read_back_by_its_id(solved, tmp_path):
    model, mapping, uid = solved
    result = vq.SolveResult(uid, mapping)
    assert result.get_solve_result() == vq.solve_result.success
    assert result.get_solution_status() == vq.solution_status.optimal
    assert (result.get_objective_value(), result.get_best_bound(), result.get_relative_gap()) == (9.0, 9.0, 0.0)
    assert result.get_nodes_count() == 0
    assert isinstance(result.get_iterations_count(), int) and result.get_iterations_count() >= 0
    assert result.get_solve_time() >= 0.0
    x, z = model.get_variable("x"), model.get_variable("z")
    assert [result.get_variable_value(name) for name in ("x", "y", "z")] == [3.0, 1.0, 0.0]
    assert result.get_variable_value(var=x) == 3.0
    assert (result.get_dual_value("c1"), result.get_dual_value(constraint=model.get_constraint("c2"))) == (3.0, -1.0)
    assert (result.get_reduced_cost(var_name="z"), result.get_reduced_cost(variable=z)) == (2.0, 2.0)
    assert result.get_expression_value(x + z * 2.0) == 3.0
    assert repr(result) == str(result) == \
        "Solve is successful.\nGap: 0 %.\nSolution is optimal\nObjective value: 9\nBest bound: 9"
    solution = tmp_path / "back.sol"
    result.write_solution(file_name=str(solution))
    assert "\nx 3\n" in solution.read_text()

    # Without the mapping only the neutral names the service saw are known.
    unmapped = vq.SolveResult(calc_uid=uid, name_mapping_file="")
    assert unmapped.get_objective_value() == 9.0
    assert unmapped.get_variable_value("x") == 0.0


def test_a_matrix_result_read_back_by_its_id(solved):
    _, mapping, uid = solved
    result = vq.MatrixSolveResult(calc_uid=uid, name_mapping_file=mapping)
    assert not isinstance(result, vq.SolveResult)
    assert (result.get_solve_result(), result.get_solution_status()) == \
        (vq.solve_result.success, vq.solution_status.optimal)
    assert (result.get_objective_value(), result.get_best_bound(), result.get_relative_gap()) == (9.0, 9.0, 0.0)
    assert result.get_nodes_count() == 0 and result.get_iterations_count() >= 0 and result.get_solve_time() >= 0
    assert repr(result) == repr(vq.SolveResult(uid, mapping))
    # Without a model the result has no variable order, hence no arrays.
    for vector in (result.get_solution_vector(), result.get_dual_values_vector(), result.get_reduced_costs_vector()):
        assert isinstance(vector, np.ndarray) and vector.dtype == np.float64 and vector.shape == (0,)


@pytest.mark.parametrize("result_class", [vq.SolveResult, vq.MatrixSolveResult])
def test_ids_without_a_solution(stand_in, result_class, capfd):
    unknown = result_class("no-such-calculation", "")
    assert unknown.get_solve_result() == vq.solve_result.fail
    assert repr(unknown).startswith("Solve is not successful. Reason: ")
    # An empty id asks nothing of the service.
    capfd.readouterr()
    empty = result_class("", "")
    assert capfd.readouterr().out == ""
    assert empty.get_solve_result() != vq.solve_result.success


def test_constructors_need_both_arguments():
    for result_class in (vq.SolveResult, vq.MatrixSolveResult):
        with pytest.raises(TypeError):
            result_class("c1")
        with pytest.raises(TypeError):
            result_class(uid="c1", name_mapping_file="")


def test_the_interpreter_lock_is_free_while_the_service_answers(start_stand_in, tmp_path):
    # The service holds its reply until this thread makes a file: only a call
    # that waits without the lock lets this thread run meanwhile.
    go = tmp_path / "go"
    service = start_stand_in({"rules": [{"method": "GET", "path": "/api/v1/calculations/held/status",
                                         "action": "hold", "file": str(go)}]})
    worker = threading.Thread(target=vq.SolveResult, args=("held", ""), daemon=True)
    worker.start()
    assert service.wait_for_request("GET", "/held/status")
    go.touch()
    worker.join(120)
    assert not worker.is_alive(), "the call did not end once the reply came"
    holds = [request["file_appeared"] for request in service.requests() if "file_appeared" in request]
    assert holds[:1] == [True], "the call kept the interpreter lock while the service held its reply"

"""The module itself: import, version check, attribute, enumerations, exception."""
import math
import os
import subprocess
import sys

import pytest

import velquorapy as vq


def test_import_does_not_load_numpy():
    code = "import sys, velquorapy; print('numpy' in sys.modules)"
    out = subprocess.run([sys.executable, "-c", code], capture_output=True, text=True, check=True)
    assert out.stdout.strip() == "False"


def test_version_check_refuses_another_interpreter():
    # The module of this tree, loaded by its path into a different version.
    others = [
        os.path.expanduser(f"~/.pyenv/versions/{v}/bin/python3")
        for v in ("3.12.1", "3.10.13", "3.9.18")
    ]
    others = [p for p in others if os.path.exists(p)]
    if not others:
        pytest.skip("no interpreter of another version on this machine")
    code = (
        "import importlib.machinery as m, importlib.util as u, sys\n"
        "loader = m.ExtensionFileLoader('velquorapy', sys.argv[1])\n"
        "found = u.spec_from_file_location('velquorapy', sys.argv[1], loader=loader)\n"
        "try:\n"
        "    loader.create_module(found)\n"
        "except ImportError as e:\n"
        "    print(e)\n"
    )
    out = subprocess.run([others[0], "-c", code, vq.__file__], capture_output=True, text=True)
    built = f"{sys.version_info.major}.{sys.version_info.minor}"
    assert out.stdout.startswith(
        f"Python version mismatch: module was compiled for Python {built}, "
        "but the interpreter version is incompatible: "
    ), out.stdout + out.stderr
    assert out.stdout.rstrip().endswith(".")


def test_infinity():
    assert vq.kVelquoraInf == math.inf
    assert isinstance(vq.kVelquoraInf, float)


ENUMERATIONS = {
    "MipStartCompletion": {"AUTO": -1, "FULL_START_ONLY": -2, "DISABLED": -3},
    "solve_result": {
        "success": 0, "fail": 1, "remote_invalid_api_key": 2, "remote_api_key_not_set": 3,
        "remote_time_amount_is_over": 4, "remote_time_per_calc_violated": 5, "remote_fail": 6,
    },
    "solution_status": {
        "invalid_solution": 0, "optimal": 1, "feasible": 2, "infeasible": 3, "unbounded": 4,
        "infeasible_or_unbounded": 5, "imprecise": 6,
    },
    "variable_type": {
        "continuous": 0, "binary": 1, "integer": 2, "semicontinuous": 3, "semiinteger": 4,
    },
    "objective_sense": {"minimize": 0, "maximize": 1},
    "constraint_sense": {"equal": 0, "less_equal": 1, "greater_equal": 2},
    "gen_expr_type": {
        "constant": 0, "variable": 1, "minus": 2, "plus": 3, "divide": 4, "multiply": 5,
        "func_square_root": 6, "func_sqr": 7, "func_pow": 8, "func_exp": 9, "func_log": 10,
        "func_log2": 11, "func_log10": 12, "func_sin": 13, "func_cos": 14, "func_tan": 15,
        "func_logistic": 16, "func_tanh": 17, "func_signpow": 18,
    },
}


@pytest.mark.parametrize("name", ENUMERATIONS)
def test_enumeration_members(name):
    enum = getattr(vq, name)
    assert {k: int(v) for k, v in enum.__members__.items()} == ENUMERATIONS[name]
    for member in ENUMERATIONS[name]:
        assert not hasattr(vq, member)


def test_members_equal_only_members_of_their_enumeration():
    binary = vq.variable_type.binary
    assert binary == vq.variable_type.binary
    assert not binary != vq.variable_type.binary
    assert binary != 1 and not binary == 1
    assert vq.variable_type.binary != vq.objective_sense.maximize
    assert vq.constraint_sense.less_equal != vq.variable_type.binary
    assert len({binary, vq.variable_type.binary, vq.variable_type.integer}) == 2
    assert {vq.solve_result.fail: "x"}[vq.solve_result.fail] == "x"


def test_ordering_only_for_mip_start_completion():
    assert vq.MipStartCompletion.AUTO > vq.MipStartCompletion.DISABLED
    assert vq.MipStartCompletion.FULL_START_ONLY <= vq.MipStartCompletion.AUTO
    assert vq.MipStartCompletion.AUTO != -1
    with pytest.raises(TypeError):
        vq.variable_type.binary < vq.variable_type.integer


def test_exception_type():
    exc = vq.VelquoraException
    assert issubclass(exc, Exception)
    assert f"{exc.__module__}.{exc.__qualname__}" == "velquorapy.VelquoraException"


@pytest.mark.skipif(not hasattr(vq, "MatrixModel"), reason="the classes are not bound in this build")
def test_classes():
    with pytest.raises(TypeError):
        vq.Variable()
    x = vq.Model().add_variable()
    with pytest.raises(TypeError):
        hash(x)
    assert not isinstance(vq.MatrixModel(), vq.Model)
    assert not issubclass(vq.MatrixSolveResult, vq.SolveResult)


@pytest.mark.skipif(not hasattr(vq, "Model"), reason="Model is not bound in this build")
def test_library_failure_raises_with_the_text_only():
    with pytest.raises(vq.VelquoraException) as raised:
        vq.Model().get_variable("missing")
    assert len(raised.value.args) == 1
    assert isinstance(raised.value.args[0], str) and raised.value.args[0]
    assert str(raised.value) == raised.value.args[0]

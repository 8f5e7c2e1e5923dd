"""Inputs that used to give another model, or another answer, without a word:
they now raise, or keep the model as it was meant. In-place sums, sum's
items, the truth of a constraint and !=, NaN, infinite results and division
by zero, the index of a removed variable's term, names that are not UTF-8,
NUL in texts, paths, argument errors, repr, Ctrl-C during a remote solve and
where a prefix install puts the module."""

import decimal
import fractions
import operator
import os
import pathlib
import re
import selectors
import signal
import subprocess
import sys
import time

import numpy as np
import pytest

import velquorapy as vq

NAN = float("nan")
INF = float("inf")
LE = vq.constraint_sense.less_equal


@pytest.fixture
def m():
    model = vq.Model()
    model.set_bool_param("log_to_console", False)
    model.add_variable(var_name="x")
    model.add_variable(var_name="y")
    return model


def xy(m):
    return m.get_variable("x"), m.get_variable("y")


# Each builds e, keeps a second name for it, applies e op= operand and gives
# what the second name must now show.
@pytest.mark.parametrize("start,operand,text", [
    ("L()", "x", " + 1*x"),
    ("L()", "-x", " - 1*x"),  # -= below
    ("L()", "x * y", " + 1*x*y"),
    ("x * y", "x", " + 1*x*y  + 1*x"),
    ("x * y", "L(y, 2.0)", " + 1*x*y  + 2*y"),
    ("G()", "x", "x"),
    ("G()", "x + y", "(x+y)"),
    ("G()", "x * y", "x*y"),
])
def test_in_place_sums_change_the_shared_expression(m, start, operand, text):
    x, y = xy(m)
    names = {"x": x, "y": y, "L": vq.LinearExpression, "G": vq.GeneralExpression}
    e = eval(start, {}, names)
    alias = e
    if operand.startswith("-"):
        e -= eval(operand[1:], {}, names)
    else:
        e += eval(operand, {}, names)
    assert repr(alias) == text


def test_in_place_differences_of_expressions(m):
    x, y = xy(m)
    q = x * y
    alias = q
    q -= x
    q -= vq.LinearExpression(y, 1.0)
    assert repr(alias) == " + 1*x*y  - 1*x - 1*y"
    e = vq.LinearExpression(x, 1.0)
    linear_alias = e
    e -= x * y
    assert type(e) is vq.QuadExpression and repr(e) == " - 1*x*y  + 1*x"
    assert linear_alias.get_quad_part().get_terms_count() == 1


@pytest.mark.parametrize("item,type_name", [
    ("[x, y]", "list"), ("(y,)", "tuple"), ("None", "NoneType"), ("Fraction(1, 2)", "Fraction"),
    ("Decimal('1.5')", "Decimal"), ("'x'", "str"), ("b'x'", "bytes"), ("x <= 1", "Constraint"),
])
def test_sum_refuses_what_it_cannot_add(m, item, type_name):
    x, y = xy(m)
    names = {"x": x, "y": y, "Fraction": fractions.Fraction, "Decimal": decimal.Decimal}
    with pytest.raises(TypeError, match="%s' is not" % type_name):
        vq.sum([x, eval(item, {}, names)])


def test_sum_adds_ints_beyond_64_bits(m):
    x, _ = xy(m)
    assert vq.sum([x, 2 ** 70, np.int64(1)]).get_constant() == 2.0 ** 70 + 1
    with pytest.raises(OverflowError):
        vq.sum([x, 10 ** 400])


@pytest.mark.parametrize("expression", [
    "1 <= x <= 2", "bool(x <= 1)", "xs.index(y)", "y in xs", "bool(G() + x == y)",
])
def test_constraints_have_no_truth_value(m, expression):
    x, y = xy(m)
    with pytest.raises(TypeError, match="add_constraint"):
        eval(expression, {}, {"x": x, "y": y, "xs": [x, y], "G": vq.GeneralExpression})
    assert any(v is y for v in [x, y])


# Every operand with which == makes a constraint, on either side.
@pytest.mark.parametrize("expression", [
    "x != 1", "1 != x", "x != y", "x != 2.5 * y", "x + y != 1", "np.float64(1) != x", "x * y != x",
    "x * y != x * y", "G() + x != y", "y != G() + x",
])
def test_not_equal_is_not_a_constraint(m, expression):
    x, y = xy(m)
    with pytest.raises(TypeError, match="^'!=' is not a constraint"):
        eval(expression, {}, {"x": x, "y": y, "np": np, "G": vq.GeneralExpression})
    # Operands that make no constraint keep Python's answer.
    assert x != None and x != "x" and vq.GeneralExpression() + x != 1  # noqa: E711


def nan_entries(m):
    x, y = xy(m)
    e = x + y
    q = x * y
    c = m.add_constraint(e, LE, 1.0, "c")
    mm = vq.MatrixModel()
    mm.set_bool_param("log_to_console", False)
    mm.add_variables(count=2)

    def in_place(value):
        value *= NAN

    return {
        "x * nan": lambda: x * NAN,
        "nan * x": lambda: NAN * x,
        "(x + y) * nan": lambda: e * NAN,
        "q / nan": lambda: q / NAN,
        "e *= nan": lambda: in_place(e),
        "x + nan": lambda: x + NAN,
        "e <= nan": lambda: e <= NAN,
        "add_term": lambda: e.add_term(x, NAN),
        "set_term_coeff": lambda: e.set_term_coeff(0, NAN),
        "quadratic add_term": lambda: q.add_term(x, y, NAN),
        "LinearExpression(x, nan)": lambda: vq.LinearExpression(x, NAN),
        "Constraint(e, sense, nan)": lambda: vq.Constraint(e, LE, NAN),
        "add_variable": lambda: m.add_variable(lower_bound=NAN),
        "set_upper_bound": lambda: x.set_upper_bound(NAN),
        "add_constraint rhs": lambda: m.add_constraint(e, LE, NAN, "d"),
        "add_constraint range": lambda: m.add_constraint(e, NAN, 1.0, "d"),
        "set_lower_bound": lambda: c.set_lower_bound(NAN),
        "set_objective_offset": lambda: m.set_objective_offset(NAN),
        "continuous_var_list": lambda: m.continuous_var_list([0], [NAN], [1.0], "v"),
        "MathFunc.pow": lambda: vq.MathFunc.pow(x, NAN),
        "sum": lambda: vq.sum([x, NAN]),
        "matrix add_variables": lambda: mm.add_variables(upper_bounds=np.array([1.0, NAN]), count=2),
        "matrix add_constraints A": lambda: mm.add_constraints(np.array([[1.0, NAN]]), LE, 1.0),
        "matrix add_constraints b": lambda: mm.add_constraints(np.eye(2), LE, [1.0, NAN]),
        "matrix set_objective": lambda: mm.set_objective(q=[NAN, 1.0]),
        "matrix add_constraint": lambda: mm.add_constraint(q=[1.0, 1.0], sense=LE, r=NAN),
    }


def test_nan_numbers_are_refused_where_they_enter(m, tmp_path):
    entries = nan_entries(m)
    for name, entry in entries.items():
        with pytest.raises(ValueError, match="NaN"):
            entry()
            pytest.fail(name)
    # Nothing reached the model: it writes and reads back as it was.
    path = str(tmp_path / "m.lp")
    m.write(path)
    back = vq.Model()
    back.set_bool_param("log_to_console", False)
    back.read(path)
    assert (back.get_variables_count(), back.get_constraints_count()) == (2, 1)


def written(model, path):
    model.write(str(path))
    return path.read_text()


# The expressions that calls below change in place, objective being the
# model's own row; and (the operation the error names, a call that would
# store an infinite or NaN coefficient or constant). big is finite, but
# big + big is not.
def non_finite_results(m, mm):
    x, y = xy(m)
    e, q, g = x + y, x * y, vq.GeneralExpression() + x
    big, minus_big = x * 1.5e308, x * -1.5e308
    objective = m.get_objective()
    return {"e": e, "q": q, "g": g, "objective": objective}, [
        ("operator *", lambda: x * INF * 0),
        ("operator *", lambda: INF * x),
        ("operator +", lambda: (e + INF) - INF),
        ("operator -", lambda: INF - e),
        ("operator *", lambda: e * 1e300 * 1e300),
        ("operator /", lambda: x / 1e-320),
        ("operator /", lambda: e / 1e-320),
        ("operator +", lambda: big + big),
        ("operator -", lambda: big - minus_big),
        ("operator >=", lambda: big >= minus_big),
        ("operator *", lambda: big * big),
        ("operator **", lambda: (big + 1.0) ** 2),
        ("operator +", lambda: q + INF),
        ("operator *", lambda: q * NAN),
        ("operator <=", lambda: q <= INF),
        ("operator -", lambda: q - big * x - big * x),
        ("operator +", lambda: g + INF),
        ("operator /", lambda: g / -INF),
        ("operator +=", lambda: operator.iadd(e, INF)),
        ("operator -=", lambda: operator.isub(q, -INF)),
        ("operator *=", lambda: operator.imul(objective, 1e300)),
        ("operator /=", lambda: operator.itruediv(objective, 1e-300)),
        ("operator +=", lambda: operator.iadd(objective, big)),
        ("operator -=", lambda: operator.isub(objective, minus_big)),
        ("operator *=", lambda: operator.imul(g, INF)),
        ("LinearExpression", lambda: vq.LinearExpression(INF)),
        ("LinearExpression", lambda: vq.LinearExpression(x, -INF)),
        ("set_term_coeff", lambda: e.set_term_coeff(0, INF)),
        ("set_constant", lambda: e.set_constant(NAN)),
        ("add_constant", lambda: objective.add_constant(-INF)),
        ("add_term", lambda: e.add_term(y, INF)),
        ("add_term", lambda: objective.add_term(x, 1.5e308)),
        ("add_term", lambda: q.add_term(x, y, INF)),
        ("add_expression", lambda: objective.add_expression(e, 1e308)),
        ("add_expression", lambda: q.add_expression(x * x, INF)),
        ("add_expression", lambda: q.add_expression(vq.LinearExpression(), INF)),
        ("sum", lambda: vq.sum([x, INF])),
        ("sum", lambda: vq.sum([big, y * y, big])),
        ("sum", lambda: vq.sum([g, big, big])),
        ("MathFunc.pow", lambda: vq.MathFunc.pow(x, INF)),
        ("MathFunc.exp", lambda: vq.MathFunc.exp(-INF)),
        ("add_variable", lambda: m.add_variable(obj_value=INF)),
        ("set_objective_offset", lambda: m.set_objective_offset(-INF)),
        ("add_constraint", lambda: m.add_constraint(big, LE, minus_big, "d")),
        ("MatrixModel.set_objective: q", lambda: mm.set_objective(q=[INF, 1.0])),
        ("MatrixModel.set_objective: P", lambda: mm.set_objective(P=np.diag([1.0, INF]))),
        ("MatrixModel.add_constraint: q", lambda: mm.add_constraint(q=[1.0, INF], sense=LE, r=1.0)),
        ("MatrixModel.add_constraints: A", lambda: mm.add_constraints(np.array([[1.0, INF]]), LE, 1.0)),
        ("MatrixModel.set_objective_offset", lambda: mm.set_objective_offset(INF)),
        ("MatrixModel.add_variables: obj_values", lambda: mm.add_variables(obj_values=-INF, count=1)),
    ]


def test_non_finite_results_are_refused_naming_the_operation(m, tmp_path):
    x, y = xy(m)
    m.set_objective(1e308 * x + y, vq.objective_sense.minimize)
    mm = vq.MatrixModel()
    mm.set_bool_param("log_to_console", False)
    mm.add_variables(count=2)
    models = {"m.lp": m, "mm.lp": mm}
    before = {name: written(model, tmp_path / name) for name, model in models.items()}
    changed, calls = non_finite_results(m, mm)
    shown = {name: repr(value) for name, value in changed.items()}
    for operation, call in calls:
        with pytest.raises(ValueError, match="^%s: .*infinite or NaN" % re.escape(operation)):
            call()
            pytest.fail(operation)
    # Neither the models nor the expressions changed in place took anything.
    assert {name: written(model, tmp_path / name) for name, model in models.items()} == before
    assert {name: repr(value) for name, value in changed.items()} == shown


# Each divides by a zero of another kind, some in place: the operand stays.
@pytest.mark.parametrize("statement", [
    "(x + y) / 0", "x / 0.0", "x / -0.0", "x / False", "x / np.float64(0)", "(x * y) / 0",
    "(G() + x) / 0", "e /= 0", "q /= 0", "g /= 0",
])
def test_division_by_zero_raises_zero_division_error(m, statement):
    x, y = xy(m)
    names = {"x": x, "y": y, "np": np, "G": vq.GeneralExpression, "e": x + 2 * y, "q": x * y,
             "g": vq.GeneralExpression() + x}
    shown = {name: repr(value) for name, value in names.items()}
    with pytest.raises(ZeroDivisionError, match="division by zero"):
        exec(statement, {}, names)
    assert {name: repr(value) for name, value in names.items()} == shown


def test_infinite_bounds_stay_absent_bounds(m, tmp_path):
    x, y = xy(m)
    z = m.add_variable(-INF, INF, 1.0, vq.variable_type.continuous, "z")
    z.set_upper_bound(INF)
    free = m.add_constraint(x + y <= INF, "free")
    free.set_lower_bound(-INF)
    m.add_constraint(x - y, -INF, 2.0, "r")
    m.add_constraint(vq.Constraint(2 * x, vq.constraint_sense.greater_equal, -INF), "low")
    m.add_constraint(x * y, LE, INF, "q")
    m.continuous_var_list([0], -INF, INF, "v")
    m.set_objective(x / 1e-300 + 1e300 * y, vq.objective_sense.minimize)
    written(m, tmp_path / "m.lp")
    back = vq.Model()
    back.set_bool_param("log_to_console", False)
    back.read(str(tmp_path / "m.lp"))
    assert (back.get_variables_count(), back.get_constraints_count()) == (4, 4)
    bounds = [(c.get_lower_bound(), c.get_upper_bound()) for c in map(back.get_constraint, range(4))]
    assert bounds == [(-INF, INF), (-INF, 2.0), (-INF, INF), (-INF, INF)]
    mm = vq.MatrixModel()
    mm.set_bool_param("log_to_console", False)
    mm.add_variables(lower_bounds=-INF, count=2)
    mm.add_constraints(np.eye(2), LE, [INF, 1.0])
    mm.add_constraint(q=[1.0, 1.0], sense=vq.constraint_sense.greater_equal, r=-INF)
    assert "x#0 Free" in written(mm, tmp_path / "mm.lp")


CP1251_LP = ("Minimize\n obj: цена + y\nSubject To\n строка: цена + y >= 1\nEnd\n").encode("cp1251")


def test_names_that_are_not_utf8_can_be_inspected_and_passed_back(tmp_path):
    path = tmp_path / "cp1251.lp"
    path.write_bytes(CP1251_LP)
    model = vq.Model()
    model.set_bool_param("log_to_console", False)
    model.read(path)
    v, c = model.get_variable(0), model.get_constraint(0)
    assert v.get_name().encode("utf-8", "surrogateescape").decode("cp1251") == "цена"
    assert c.get_name().encode("utf-8", "surrogateescape").decode("cp1251") == "строка"
    assert model.get_variable(v.get_name()).get_name() == v.get_name()
    assert "\ufffd" in repr(v) and "\ufffd" in repr(c) and repr(model.get_objective()).count("\ufffd") == 4
    v.set_name(v.get_name() + "_2")
    assert v.get_name().encode("utf-8", "surrogateescape") == "цена_2".encode("cp1251")


def test_nul_in_names_and_paths_raises_value_error(m, tmp_path):
    x, y = xy(m)
    path = str(tmp_path / "m.lp")
    m.write(path)
    for call in (
        lambda: m.add_variable(var_name="a\0b"),
        lambda: x.set_name("x\0"),
        lambda: m.get_variable("x\0junk"),
        lambda: m.add_constraint(x + y, LE, 1.0, "c\0"),
        lambda: m.add_constraints({"c\0": x <= 1}),
        lambda: m.continuous_var_list([0], name="v\0"),
        lambda: m.read(path + "\0junk"),
        lambda: m.write(path + "\0junk"),
        lambda: m.write_lp(path.encode() + b"\0"),
        lambda: m.set_string_param("temp_folder_path", "/tmp\0"),
    ):
        with pytest.raises(ValueError, match="embedded null"):
            call()
    assert (m.get_variables_count(), m.get_constraints_count(), x.get_name()) == (2, 0, "x")


def test_paths_may_be_path_like(m, tmp_path):
    x, _ = xy(m)
    m.set_objective(x, vq.objective_sense.minimize)
    for write, name in ((m.write, "a.lp"), (m.write_lp, "b.txt"), (m.write_mps, "c.txt")):
        write(tmp_path / name)
    m.set_log_file(tmp_path / "log.txt")
    back = vq.Model()
    back.set_bool_param("log_to_console", False)
    back.read(tmp_path / "a.lp")
    back.read_lp(tmp_path / "b.txt")
    back.read_mps(os.fsencode(tmp_path / "c.txt"))
    assert back.get_variables_count() == 2
    matrix = vq.MatrixModel()
    matrix.set_bool_param("log_to_console", False)
    matrix.add_variables(count=1)
    matrix.write(tmp_path / "d.mps")
    assert (tmp_path / "d.mps").exists()


def test_argument_errors_are_type_errors_naming_the_argument(m):
    x, _ = xy(m)
    for call, argument in (
        (lambda: m.binary_var_list([1.5], "b"), "indicies"),
        (lambda: m.continuous_var_list([0], ["a"], [1.0], "v"), "lb"),
        (lambda: m.add_constraints({"c": 1.0}), "constraints"),
        (lambda: m.add_constraints({7: x <= 1}), "constraints"),
        (lambda: m.add_mip_start_values({"x": 2 ** 40}), "start_values"),
    ):
        with pytest.raises(TypeError, match=argument):
            call()


def test_repr_of_a_removed_variable_shows_the_reason(m):
    x, y = xy(m)
    e = 2 * x + y
    x.remove()
    for value in (x, e):
        text = repr(value)
        assert text.startswith("<%s: " % type(value).__name__) and text.endswith(">")
    assert repr(y) == "Continuous: 0 <= y <= inf"


def test_index_of_a_removed_variables_term_raises_as_the_variable_does(m):
    x, y = xy(m)
    e = 2 * x + y
    m.remove(x)
    with pytest.raises(vq.VelquoraException) as variable:
        e.get_term_variable(0)
    with pytest.raises(vq.VelquoraException) as index:
        e.get_term_variable_idx(0)
    assert str(index.value) == str(variable.value)
    assert e.get_term_variable_idx(1) == 1


INTERRUPTED_SOLVE = """
import sys
import velquorapy as vq
m = vq.Model()
x = m.add_variable(var_name="x")
m.add_constraint(vq.LinearExpression(x, 1.0), vq.constraint_sense.greater_equal, 1.0, "c")
m.set_objective(x, vq.objective_sense.minimize)
m.set_string_param("temp_folder_path", sys.argv[1])
try:
    m.solve_remote("")
except KeyboardInterrupt:
    print("\\nKeyboardInterrupt after the call", flush=True)
    sys.exit(3)
print("\\nreturned", flush=True)
"""


def read_until(process, marker, deadline):
    """The child's output up to and including marker (bytes)."""
    seen = b""
    with selectors.DefaultSelector() as selector:
        selector.register(process.stdout, selectors.EVENT_READ)
        while marker not in seen:
            remaining = deadline - time.monotonic()
            assert remaining > 0 and process.poll() is None, seen.decode(errors="replace")
            if selector.select(remaining):
                chunk = os.read(process.stdout.fileno(), 4096)
                assert chunk, seen.decode(errors="replace")
                seen += chunk
    return seen


def test_ctrl_c_during_a_remote_solve_raises_keyboard_interrupt(start_stand_in, tmp_path):
    start_stand_in({"solve_delay": 120})
    (tmp_path / "tmp").mkdir()
    child = subprocess.Popen([sys.executable, "-c", INTERRUPTED_SOLVE, str(tmp_path / "tmp")],
                             stdout=subprocess.PIPE, stderr=subprocess.STDOUT)
    try:
        deadline = time.monotonic() + 120
        # Printed by the first status poll: the wait, with its stop handler, runs.
        seen = read_until(child, "Ожидание начала расчета".encode(), deadline)
        child.send_signal(signal.SIGINT)
        seen += child.communicate(timeout=120)[0]
    finally:
        child.kill()
        child.wait()
    text = seen.decode(errors="replace")
    assert child.returncode == 3, text
    # The calculation was stopped first, then the call raised.
    assert text.index("Отмена вычислений") < text.index("KeyboardInterrupt after the call")


def test_a_prefix_install_stays_in_its_prefix(tmp_path):
    build = os.environ.get("VELQUORA_BUILD_DIR")
    if not build:
        pytest.skip("VELQUORA_BUILD_DIR is not set: run through ctest")
    # Under DESTDIR, so even a wrong destination stays in the scratch folder.
    root, prefix = tmp_path / "root", "/opt/velquora-test"
    subprocess.run(["cmake", "--install", build, "--prefix", prefix], check=True, stdout=subprocess.DEVNULL,
                   env=dict(os.environ, DESTDIR=str(root)))
    installed = root / prefix.lstrip("/")
    site = installed / "lib" / ("python%d.%d" % sys.version_info[:2]) / "site-packages"
    modules = [p.relative_to(root) for p in root.rglob("velquorapy*.so")]
    assert [p.parent for p in modules] == [site.relative_to(root)]
    shown = subprocess.run(
        [sys.executable, "-c", "import velquorapy; print(velquorapy.__file__); print(open('/proc/self/maps').read())"],
        check=True, stdout=subprocess.PIPE, text=True, cwd=str(tmp_path), env=dict(os.environ, PYTHONPATH=str(site))).stdout
    assert shown.startswith(str(site))
    # The module's run path leads to the prefix's library.
    assert str(installed / "lib" / "libvelquora_cpp.so") in shown

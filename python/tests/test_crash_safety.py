"""Pure Python code never takes the interpreter down: one model used from two
threads, deep general expressions shown as text, daemon threads inside the
library at exit, lists and dictionaries changed while they are read, and
objects that were never initialised. Each case that used to crash runs in a
child process and checks how it ended."""

import os
import subprocess
import sys
import textwrap

import pytest

import velquorapy as vq


def run_child(code, *args, env=None):
    """Runs code in a fresh interpreter; the finished process."""
    return subprocess.run([sys.executable, "-c", textwrap.dedent(code), *map(str, args)],
                          capture_output=True, text=True, timeout=600, env=env)


def assert_clean_exit(child, expected_output=None):
    assert child.returncode == 0, child.stderr
    if expected_output is not None:
        assert child.stdout.split() == expected_output


@pytest.fixture(scope="module")
def big_lp(ring_lp):
    """An LP file whose reading takes a while."""
    return ring_lp(20000)


def test_a_model_in_use_by_another_thread_refuses_every_call(big_lp, tmp_path):
    child = run_child("""
        import sys, threading, velquorapy as vq
        m = vq.Model("m")
        m.set_bool_param("log_to_console", False)
        x = m.add_variable(var_name="x")
        e = 2 * x + 1
        stop = threading.Event()

        def read_and_write():
            while not stop.is_set():
                m.read(sys.argv[1])
                m.write(sys.argv[2])

        worker = threading.Thread(target=read_and_write)
        worker.start()
        calls = [m.add_variable, m.get_variables_count, lambda: repr(x), lambda: repr(e),
                 lambda: x.set_upper_bound(4.0), lambda: vq.sum([x, e]), lambda: m.get_objective()]
        refused = 0
        try:
            while refused < 200:
                for call in calls:
                    try:
                        call()
                    except RuntimeError as error:
                        assert str(error) == "the model is in use by another thread", error
                        refused += 1
                    except vq.VelquoraException:
                        pass  # x and the old rows are gone once a read replaced them
        finally:
            stop.set()
            worker.join()
        other = vq.Model("other")
        print(other.add_variable(var_name="y").get_name(), m.get_variables_count() > 0)
        try:
            m.read(sys.argv[2] + ".missing")
        except vq.VelquoraException:
            pass  # a failed read lets the model go too
        print(m.get_variables_count() > 0)
        """, big_lp, tmp_path / "out.lp")
    assert_clean_exit(child, ["y", "True", "True"])


DEEP_CHAINS = {
    "read from an LP file": """
        n = 200000
        nodes = "( EXP , -1 , -1 ) " + "".join("( EXP , -1 , %d ) " % i for i in range(n - 1))
        with open(sys.argv[1], "w") as f:
            f.write("Minimize\\n obj: \\nSubject To\\nBounds\\n x free\\ngencons\\n"
                    " g : y = NL : %s( VARIABLE , x , %d )\\nEnd\\n" % (nodes, n - 1))
        m.read(sys.argv[1])
        shown = m.get_general_constraint(0)
        expected = "g: y == " + "exp(" * n + "x" + ")" * n
        """,
    "built with MathFunc.exp": """
        n = 50000
        x = m.add_variable(var_name="x")
        shown = vq.MathFunc.exp(x)
        node = shown
        for _ in range(n - 1):  # each step replaces the innermost x: linear time
            node.set_expr(0, vq.MathFunc.exp(x))
            node = node.get_expr(0)
        expected = "exp(" * n + "x" + ")" * n
        """,
}


@pytest.mark.parametrize("build", DEEP_CHAINS.values(), ids=list(DEEP_CHAINS))
def test_deep_general_expressions_show_as_text(build, tmp_path):
    child = run_child("import sys, velquorapy as vq\n"
                      "m = vq.Model('m')\nm.set_bool_param('log_to_console', False)\n" +
                      textwrap.dedent(build) +
                      "print(repr(shown) == expected, str(shown) == expected)\n", tmp_path / "deep.lp")
    assert_clean_exit(child, ["True", "True"])


# Each defines prepare(target): the call that daemon threads repeat until the
# program ends. A small model keeps the calls short, so that many of them
# end while the interpreter finalises.
EXIT_LOOPS = {
    "Model.read": """
        def prepare(target):
            m = vq.Model()
            m.set_bool_param("log_to_console", False)
            return lambda: m.read(source)
        """,
    "Model.write": """
        def prepare(target):
            m = vq.Model()
            m.set_bool_param("log_to_console", False)
            m.read(source)
            return lambda: m.write(target)
        """,
    "MatrixModel.write": """
        def prepare(target):
            m = vq.MatrixModel()
            m.set_bool_param("log_to_console", False)
            m.add_variables(count=3)
            m.add_constraint(q=[1.0, 2.0, 3.0], sense=vq.constraint_sense.less_equal, r=4.0)
            return lambda: m.write(target)
        """,
}


@pytest.mark.parametrize("loop", EXIT_LOOPS.values(), ids=list(EXIT_LOOPS))
def test_daemon_threads_inside_a_file_operation_at_exit(loop, tmp_path):
    # A call that ended while the interpreter finalised used to abort the
    # process ("terminate called without an active exception"): in most
    # runs, and in one of ten at worst; thirty runs show the one in ten.
    source = tmp_path / "small.lp"
    source.write_text("Minimize\n obj: x + y\nSubject To\n c: x + y >= 1\nEnd\n")
    code = textwrap.dedent("""
        import sys, threading, velquorapy as vq
        source, folder = sys.argv[1], sys.argv[2]
        started = threading.Semaphore(0)
        """) + textwrap.dedent(loop) + textwrap.dedent("""
        def repeat(thread):
            call = prepare("%s/%d.lp" % (folder, thread))
            started.release()
            while True:
                call()

        for thread in range(4):
            threading.Thread(target=repeat, args=(thread,), daemon=True).start()
        for _ in range(4):
            started.acquire()
        """)
    for batch in range(3):  # ten children at a time
        children = []
        for run in range(10):
            folder = tmp_path / ("%d-%d" % (batch, run))
            folder.mkdir()
            children.append(subprocess.Popen([sys.executable, "-c", code, str(source), str(folder)],
                                             stdout=subprocess.PIPE, stderr=subprocess.PIPE, text=True))
        for child in children:
            _, errors = child.communicate(timeout=600)
            assert child.returncode == 0, errors


def test_lists_and_dictionaries_changed_while_read():
    # The debug allocator fills freed memory, so a freed item or list storage
    # used afterwards crashes for certain.
    child = run_child("""
        import numpy as np, velquorapy as vq

        class Emptying:
            '''Empties its container when an isinstance test asks for its class.'''
            def __init__(self, container, cls):
                self.container, self.cls = container, cls

            @property
            def __class__(self):
                self.container.clear()
                return self.cls

        class EmptyingFloat(np.float32):
            @property
            def __class__(self):
                self.container.clear()
                return np.float32

        def emptying_list(cls, n=200):
            items = []
            items.extend(Emptying(items, cls) for _ in range(n))
            return items

        m = vq.MatrixModel("m")
        m.set_bool_param("log_to_console", False)
        for call in [lambda: m.add_variables(count=200, lower_bounds=emptying_list(Emptying)),
                     lambda: m.add_variables(count=200, var_types=emptying_list(Emptying))]:
            try:
                call()
            except vq.VelquoraException as error:
                print(str(error).startswith("Ошибка конвертации элемента с индексом 0"))

        # A number that empties the list: the reader stops at the list's new end.
        first = EmptyingFloat(1.5)
        items = [first] + [2.0] * 199
        first.container = items
        m.add_variables(count=200, lower_bounds=items)
        print(m.get_variables_count() == 200)

        model = vq.Model("mip")
        model.set_bool_param("log_to_console", False)
        model.add_variable(var_name="x")
        model.add_variable(var_name="y")
        values = {}
        values["x"] = Emptying(values, Emptying)
        values["y"] = 1.0
        print(model.add_mip_start_values(values) is None)
        """, env=dict(os.environ, PYTHONMALLOC="debug"))
    assert_clean_exit(child, ["True", "True", "True", "True"])


UNINITIALISED = ["LinearExpression", "QuadExpression", "Variable", "Constraint", "GeneralExpression",
                 "GeneralConstraint", "SolveResult", "MatrixSolveResult", "Model", "MatrixModel"]


def test_objects_never_initialised_raise_type_error():
    child = run_child("""
        import velquorapy as vq
        m = vq.Model("m")
        x = m.add_variable(var_name="x")
        for name in %r:
            cls = getattr(vq, name)
            blank = cls.__new__(cls)
            # Each call with whether it takes objects of the class; one that
            # does not refuses the object as of a wrong kind.
            calls = [(lambda: vq.sum([x, blank]), name in ("Variable", "LinearExpression", "QuadExpression",
                                                          "GeneralExpression")),
                     (lambda: m.add_constraints({"c": blank}), name == "Constraint")]
            if "__repr__" in vars(cls):
                calls.append((lambda: repr(blank), True))
            for method in ("get_name", "get_variables_count", "get_type", "get_solve_result"):
                if hasattr(blank, method):
                    calls.append((getattr(blank, method), True))
            for call, takes in calls:
                try:
                    call()
                    print(name, "answered")
                except TypeError as error:
                    if takes and "never initialised" not in str(error):
                        print(name, error)
        print("done")
        """ % UNINITIALISED)
    assert_clean_exit(child, ["done"])

"""A model in use by another thread: a write held open on a pipe keeps its
model held for as long as the test wants. Calls that reach the held model
through any object are refused, calls that reach other models or none go
on. Each case runs in a child process, which a call that blocks every
thread would hang."""

import subprocess
import sys
import textwrap

import pytest

# Child code: HeldWrite(model, path) writes the model into a new pipe on a
# thread and returns once the write has begun, its model held and, from its
# first bytes, the process-wide names held by the writer; drain() reads the
# rest and waits for the write to end.
HELD_WRITE = """
import os, sys, threading
import velquorapy as vq

class HeldWrite:
    def __init__(self, model, path):
        os.mkfifo(path)
        self.thread = threading.Thread(target=model.write, args=(path,))
        self.thread.start()
        self.pipe = os.open(path, os.O_RDONLY)  # once the write has opened it
        self.text = os.read(self.pipe, 1)

    def drain(self):
        while True:
            chunk = os.read(self.pipe, 1 << 16)
            if not chunk:
                break
            self.text += chunk
        os.close(self.pipe)
        self.thread.join()
        return self.text.decode()

def quiet_model(name):
    model = vq.Model(name)
    model.set_bool_param("log_to_console", False)
    return model
"""


def run_with_held_write(code, model_file, pipe):
    """The child's lines; a child that hangs has already failed."""
    child = subprocess.run([sys.executable, "-c", HELD_WRITE + textwrap.dedent(code), str(model_file), str(pipe)],
                           capture_output=True, text=True, timeout=300)
    assert child.returncode == 0, child.stderr
    return child.stdout.splitlines()


@pytest.fixture(scope="module")
def large_lp(ring_lp):
    """An LP model whose text is some times larger than what the writer and a
    pipe buffer: its write waits for the reader."""
    return ring_lp(60000)


def test_the_guard_asks_the_model_of_each_object(large_lp, tmp_path):
    lines = run_with_held_write("""
        a, b = quiet_model("a"), quiet_model("b")
        a.read(sys.argv[1])
        x, y = a.get_variable(0), b.add_variable(var_name="y")
        one, half = vq.LinearExpression(1.0), vq.LinearExpression(0.5)
        x + one  # free objects met once with a variable of a ...
        y + half  # ... or of b stay free
        mixed = half + x
        exp_x = vq.MathFunc.exp(x)
        write = HeldWrite(a, sys.argv[2])
        cases = {
            "a itself": a.get_variables_count,
            "a's variable": x.get_upper_bound,
            "a's variable taken from an expression": lambda: mixed.get_term_variable(0).remove(),
            "an expression over a's variable": mixed.get_constant,
            "a general expression over a's variable": lambda: repr(exp_x),
            "a sum with a's variable": lambda: vq.sum([y, x]),
            "b itself": b.get_variables_count,
            "b's variable": lambda: y.set_upper_bound(2.0),
            "b's variable and a free expression": lambda: y + one,
            "a free expression": lambda: one * 2,
            "a general expression of a free one": lambda: vq.MathFunc.exp(half),
        }
        for case, call in cases.items():
            try:
                call()
                print(case + ": ran")
            except RuntimeError as error:
                print(case + ": " + ("refused" if str(error) == "the model is in use by another thread" else str(error)))
        write.drain()
        print(a.get_variables_count())
        """, large_lp, tmp_path / "held.lp")
    assert lines == ["a itself: refused",
                     "a's variable: refused",
                     "a's variable taken from an expression: refused",
                     "an expression over a's variable: refused",
                     "a general expression over a's variable: refused",
                     "a sum with a's variable: refused",
                     "b itself: ran",
                     "b's variable: ran",
                     "b's variable and a free expression: ran",
                     "a free expression: ran",
                     "a general expression of a free one: ran",
                     "60000"]


def test_calls_that_wait_for_a_write_let_other_threads_run(large_lp, tmp_path):
    # Each call enters a new name, which waits for the write of another
    # model to end; it used to wait holding the interpreter lock, and the
    # main thread, which alone can end the write, never ran again. Each call
    # has a model of its own: the model of a waiting call is held.
    lines = run_with_held_write("""
        a, other = quiet_model("a"), quiet_model("other")
        a.read(sys.argv[1])
        a.set_log_callback(lambda text: None)  # the writing model logs through Python
        b = [quiet_model("b%d" % i) for i in range(8)]
        y = [model.add_variable(var_name="y") for model in b]
        row = b[6].add_constraint(y[6] <= 1.0, "row")
        sum_of_y = y[7] + 0.0
        calls = [lambda: b[0].add_variable(var_name="held_z"),
                 lambda: b[1].add_constraint(y[1] >= 0.0, "held_k"),
                 lambda: b[2].add_constraint(y[2] + 0.0, vq.constraint_sense.less_equal, 2.0, "held_l"),
                 lambda: b[3].add_constraints({"held_m": y[3] <= 3.0}),
                 lambda: b[4].integer_var_list([1, 2], 0.0, 5.0, "held_n"),
                 lambda: y[5].set_name("held_y"),
                 lambda: row.set_name("held_row"),
                 lambda: sum_of_y.set_name("held_sum")]
        write = HeldWrite(a, sys.argv[2])
        # A thread keeps the lock until a call gives it up: each start below
        # returns only then.
        sys.setswitchinterval(1000)
        waiting = [threading.Thread(target=call) for call in calls]
        for thread in waiting:
            thread.start()
        sys.setswitchinterval(0.005)
        print("waiting:", sum(thread.is_alive() for thread in waiting))
        refused = 0
        for model in b:
            try:
                model.get_variables_count()
            except RuntimeError as error:
                refused += str(error) == "the model is in use by another thread"
        print("refused:", refused, "other:", other.get_variables_count())
        text = write.drain()
        for thread in waiting:
            thread.join()
        print("written:", text.endswith("End\\n"))
        for model in b:
            print(*(model.get_variable(i).get_name() for i in range(model.get_variables_count())),
                  *(model.get_constraint(i).get_name() for i in range(model.get_constraints_count())))
        print(sum_of_y.get_name())
        """, large_lp, tmp_path / "held.lp")
    assert lines == ["waiting: 8",
                     "refused: 8 other: 0",
                     "written: True",
                     "y held_z",
                     "y held_k",
                     "y held_l",
                     "y held_m",
                     "y held_n_1 held_n_2",
                     "held_y",
                     "y held_row",
                     "y",
                     "held_sum"]

#!/usr/bin/env python3
"""Python model building against its baselines, each side in a fresh process.

1. MatrixModel from NumPy arrays and a SciPy CSR matrix (1,000,000 variables,
   1,000,000 rows, 5,000,000 non-zeros) against the C++ bulk path of
   matrix_model_bench (its first build in a fresh process).
2. An LP built with a variable list, operators and sum over generators
   (100,000 variables and rows, 500,000 non-zeros) and written as an LP file,
   against PuLP doing the same.
3. The same LP built the way most users write it: add_variable per variable,
   the objective a sum over a list of coefficient * x[j], a sum over a list
   per row; against PuLP doing the same.

Every side runs --repeats times (default 5) in a fresh process pinned to one
core (--cpu, default 0), the sides interleaved, repeats outermost, so that a
disturbance of the shared machine meets both sides. Each figure is the median
with the range; the peak is the child's peak resident memory. The processor
time of a Python side's build is shown beside its wall time: on a busy
machine it is the steadier of the two.

Usage: python3 bench/python_model_bench.py [build directory, default build]
                                           [--repeats 5] [--cpu 0]
"""

import argparse
import json
import os
import statistics
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Both sides of each comparison build the same rows: the columns come from
# the generator the C++ benchmark uses (the matrix) or from Python's (the LP,
# kept in a flat array so that the input weighs little in the peak memory),
# the coefficients are 1 to 5 in the rows and 1 to 7 in the objective.
MATRIX_SIDE = r"""
import resource, sys, time
import numpy as np, scipy.sparse as sp
import velquorapy as vq

variables, rows, per_row = 1_000_000, 1_000_000, 5

def lcg_columns(count, seed=12345):
    # x[k] = a**k * seed + c * (1 + a + ... + a**(k-1)), all modulo 2**32.
    a = np.full(count, 1664525, dtype=np.uint32)
    powers = np.cumprod(a, dtype=np.uint32)
    sums = np.cumsum(np.concatenate(([np.uint32(1)], powers[:-1])), dtype=np.uint32)
    return (powers * np.uint32(seed) + np.uint32(1013904223) * sums) % np.uint32(variables)

columns = lcg_columns(rows * per_row).astype(np.int32)
values = np.tile(np.arange(1.0, per_row + 1.0), rows)
indptr = np.arange(0, rows * per_row + 1, per_row, dtype=np.int32)
A = sp.csr_matrix((values, columns, indptr), shape=(rows, variables))
objective = np.ones(variables)
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss

start, cpu_start = time.perf_counter(), time.process_time()
model = vq.MatrixModel()
model.add_variables(0.0, 10.0, objective, vq.variable_type.continuous, variables)
model.add_constraints(A, vq.constraint_sense.less_equal, 100.0)
print(time.perf_counter() - start, before, time.process_time() - cpu_start)
"""

LP_INPUT = r"""
import array, random, resource, sys, time
n, per_row, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(1)
columns = array.array("l", (rng.randrange(n) for _ in range(n * per_row)))
"""

LP_REPORT = r"""
print(time.perf_counter() - start, before, time.process_time() - cpu_start)
"""

# Each side: (import, build). The build starts the clock and ends written.
LP_OPERATORS = {
    "velquorapy": ("import velquorapy as vq", r"""
model = vq.Model("bench")
x = model.continuous_var_list(list(range(n)), 0.0, 10.0, "x")
model.set_objective(vq.sum(x), vq.objective_sense.minimize)
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    model.add_constraint(vq.sum((1.0 + t) * x[c] for t, c in enumerate(row)) <= 100.0, "c_%d" % r)
model.write_lp(path)
"""),
    "PuLP": ("import pulp", r"""
problem = pulp.LpProblem("bench", pulp.LpMinimize)
x = [pulp.LpVariable("x_%d" % i, 0, 10) for i in range(n)]
problem += pulp.lpSum(x)
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    problem += pulp.lpSum((1.0 + t) * x[c] for t, c in enumerate(row)) <= 100.0, "c_%d" % r
problem.writeLP(path)
"""),
}

LP_PER_VARIABLE = {
    "velquorapy": ("import velquorapy as vq", r"""
model = vq.Model("bench")
x = [model.add_variable(0.0, 10.0, 0.0, vq.variable_type.continuous, "x_%d" % j) for j in range(n)]
model.set_objective(vq.sum([(1.0 + j % 7) * x[j] for j in range(n)]), vq.objective_sense.minimize)
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    model.add_constraint(vq.sum([(1.0 + t) * x[c] for t, c in enumerate(row)]) <= 100.0, "c_%d" % r)
model.write_lp(path)
"""),
    "PuLP": ("import pulp", r"""
problem = pulp.LpProblem("bench", pulp.LpMinimize)
x = [pulp.LpVariable("x_%d" % j, 0, 10) for j in range(n)]
problem += pulp.lpSum([(1.0 + j % 7) * x[j] for j in range(n)])
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    problem += pulp.lpSum([(1.0 + t) * x[c] for t, c in enumerate(row)]) <= 100.0, "c_%d" % r
problem.writeLP(path)
"""),
}


def lp_program(side):
    imports, build = side
    return "\n".join([LP_INPUT, imports,
                      "before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss",
                      "start, cpu_start = time.perf_counter(), time.process_time()", build,
                      LP_REPORT])


class Side:
    """One side of a comparison: its command and the figures of its runs."""

    def __init__(self, label, command, env=None, reads=None):
        self.label, self.command, self.env = label, command, env
        # The seconds, the peak before building (KiB) and the processor
        # seconds from the child's output; the last two may be None.
        self.reads = reads or (lambda out: tuple(float(v) for v in out.split()))
        self.seconds, self.peak_mb, self.before_mb, self.cpu_seconds = [], [], [], []

    def run(self, cpu):
        child = subprocess.Popen(self.command, env=self.env, stdout=subprocess.PIPE, text=True,
                                 preexec_fn=lambda: os.sched_setaffinity(0, {cpu}))
        out = child.stdout.read()
        child.stdout.close()
        _, status, usage = os.wait4(child.pid, 0)
        child.returncode = status  # reaped here, for the peak of this child alone
        if not os.WIFEXITED(status) or os.WEXITSTATUS(status) != 0:
            raise RuntimeError("%s failed (wait status %d)" % (self.label, status))
        seconds, before_kb, cpu_seconds = self.reads(out)
        self.seconds.append(seconds)
        self.peak_mb.append(usage.ru_maxrss / 1024)
        if before_kb is not None:
            self.before_mb.append(before_kb / 1024)
        if cpu_seconds is not None:
            self.cpu_seconds.append(cpu_seconds)

    def line(self, width):
        text = "  %-*s %6.2f s (%.2f-%.2f), peak %4.0f MB (%.0f-%.0f)" % (
            width, self.label, median(self.seconds), min(self.seconds), max(self.seconds),
            median(self.peak_mb), min(self.peak_mb), max(self.peak_mb))
        if self.before_mb:
            text += ", %.0f MB before building" % median(self.before_mb)
        if self.cpu_seconds:
            # The processor time of the build: what the run costs when other
            # work shares the core.
            text += "; processor %.2f s" % median(self.cpu_seconds)
        return text


def median(values):
    return statistics.median(values)


def python_side(label, code, args=(), env=None):
    return Side(label, [sys.executable, "-c", code, *map(str, args)], env)


def matrix_baseline(build):
    program = os.path.join(build, "bench", "matrix_model_bench")
    if not os.path.exists(program):
        return None
    return Side("C++ bulk path", [program, "--benchmark_filter=sparse_rows",
                                  "--benchmark_format=json", "--benchmark_min_time=0.01"],
                reads=lambda out:
                (json.loads(out)["benchmarks"][0]["first_build_ms"] / 1000.0, None, None))


def have_pulp():
    try:
        import pulp  # noqa: F401
    except ImportError:
        return False
    return True


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("build", nargs="?", default=os.path.join(ROOT, "build"))
    parser.add_argument("--repeats", type=int, default=5)
    parser.add_argument("--cpu", type=int, default=0)
    options = parser.parse_args()
    build = os.path.abspath(options.build)
    env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))
    load_before = os.getloadavg()[0]
    n, per_row = 100_000, 5

    with tempfile.TemporaryDirectory() as folder:
        def lp_sides(sides, name):
            ours = python_side("velquorapy", lp_program(sides["velquorapy"]),
                               (n, per_row, os.path.join(folder, name + "_ours.lp")), env)
            if not have_pulp():
                return [ours]
            return [ours, python_side("PuLP", lp_program(sides["PuLP"]),
                                      (n, per_row, os.path.join(folder, name + "_pulp.lp")))]

        matrix = [python_side("velquorapy", MATRIX_SIDE, env=env)]
        baseline = matrix_baseline(build)
        if baseline is not None:
            matrix.append(baseline)
        no_pulp = "PuLP: skipped (python3-pulp not installed)"
        comparisons = [
            ("MatrixModel from NumPy and SciPy, 1,000,000 variables and rows, 5,000,000 "
             "non-zeros:", matrix, "C++ bulk path: skipped (bench/matrix_model_bench not built)"),
            ("LP with a variable list, operators and sum over generators, 100,000 variables and "
             "rows, 500,000 non-zeros, written:", lp_sides(LP_OPERATORS, "operators"), no_pulp),
            ("LP with add_variable per variable, sum over lists of coefficient * x[j], 100,000 "
             "variables and rows, 500,000 non-zeros, written:",
             lp_sides(LP_PER_VARIABLE, "per_variable"), no_pulp),
        ]
        for repeat in range(options.repeats):
            print("round %d of %d" % (repeat + 1, options.repeats), file=sys.stderr)
            for _, sides, _ in comparisons:
                for side in sides:
                    side.run(options.cpu)

    print("Fresh processes on cpu %d, medians of %d (range); load average %.1f before, %.1f "
          "after (on %d cores)" % (options.cpu, options.repeats, load_before, os.getloadavg()[0],
                                   os.cpu_count()))
    for title, sides, missing_peer in comparisons:
        print(title)
        for side in sides:
            print(side.line(13))
        if len(sides) < 2:
            print("  " + missing_peer)
        else:
            report_ratios(*sides)


def report_ratios(ours, peer):
    if peer.label == "C++ bulk path":
        print("  velquorapy / C++: time %.2f (target at most 1.5), peak memory %.2f"
              % (median(ours.seconds) / median(peer.seconds),
                 median(ours.peak_mb) / median(peer.peak_mb)))
        return
    print("  PuLP / velquorapy: time %.1f (target at least 5; processor time %.1f), peak memory "
          "%.1f (target at least 2), memory added while building %.1f"
          % (median(peer.seconds) / median(ours.seconds),
             median(peer.cpu_seconds) / median(ours.cpu_seconds),
             median(peer.peak_mb) / median(ours.peak_mb),
             (median(peer.peak_mb) - median(peer.before_mb))
             / (median(ours.peak_mb) - median(ours.before_mb))))


if __name__ == "__main__":
    main()

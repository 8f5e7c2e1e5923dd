#!/usr/bin/env python3
"""Python model building against its baselines, each side in a fresh process.

1. MatrixModel from NumPy arrays and a SciPy CSR matrix (1,000,000 variables,
   1,000,000 rows, 5,000,000 non-zeros) against the C++ bulk path of
   matrix_model_bench (its first build in a fresh process).
2. An LP built with operators and sum (100,000 variables and rows, 500,000
   non-zeros) and written as an LP file, against PuLP doing the same.

Usage: python3 bench/python_model_bench.py [build directory, default build]
"""

import json
import os
import subprocess
import sys
import tempfile

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))

# Both sides of each comparison build the same rows: the columns come from
# the generator the C++ benchmark uses (the matrix) or from Python's (the LP,
# kept in a flat array so that the input weighs little in the peak memory),
# the coefficients are 1 to 5.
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

start = time.perf_counter()
model = vq.MatrixModel()
model.add_variables(0.0, 10.0, objective, vq.variable_type.continuous, variables)
model.add_constraints(A, vq.constraint_sense.less_equal, 100.0)
print(time.perf_counter() - start)
"""

LP_SIDES = {
    "velquorapy": r"""
import array, random, resource, sys, time
import velquorapy as vq
n, per_row, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(1)
columns = array.array("l", (rng.randrange(n) for _ in range(n * per_row)))
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
model = vq.Model("bench")
x = model.continuous_var_list(list(range(n)), 0.0, 10.0, "x")
model.set_objective(vq.sum(x), vq.objective_sense.minimize)
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    model.add_constraint(vq.sum((1.0 + t) * x[c] for t, c in enumerate(row)) <= 100.0, "c_%d" % r)
model.write_lp(path)
print(time.perf_counter() - start, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, before)
""",
    "PuLP": r"""
import array, random, resource, sys, time
import pulp
n, per_row, path = int(sys.argv[1]), int(sys.argv[2]), sys.argv[3]
rng = random.Random(1)
columns = array.array("l", (rng.randrange(n) for _ in range(n * per_row)))
before = resource.getrusage(resource.RUSAGE_SELF).ru_maxrss
start = time.perf_counter()
problem = pulp.LpProblem("bench", pulp.LpMinimize)
x = [pulp.LpVariable("x_%d" % i, 0, 10) for i in range(n)]
problem += pulp.lpSum(x)
for r in range(n):
    row = columns[per_row * r:per_row * (r + 1)]
    problem += pulp.lpSum((1.0 + t) * x[c] for t, c in enumerate(row)) <= 100.0, "c_%d" % r
problem.writeLP(path)
print(time.perf_counter() - start, resource.getrusage(resource.RUSAGE_SELF).ru_maxrss, before)
""",
}


def run_python(code, *args, env=None):
    out = subprocess.run([sys.executable, "-c", code, *map(str, args)], check=True,
                         capture_output=True, text=True, env=env).stdout
    return [float(v) for v in out.split()]


def matrix_baseline_seconds(build):
    program = os.path.join(build, "bench", "matrix_model_bench")
    if not os.path.exists(program):
        return None
    out = subprocess.run([program, "--benchmark_filter=sparse_rows", "--benchmark_format=json",
                          "--benchmark_min_time=0.01"], check=True, capture_output=True,
                         text=True).stdout
    return json.loads(out)["benchmarks"][0]["first_build_ms"] / 1000.0


def main():
    build = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "build"))
    env = dict(os.environ, PYTHONPATH=os.path.join(build, "python"))

    print("MatrixModel, 1,000,000 variables and rows, 5,000,000 non-zeros, fresh process:")
    (ours,) = run_python(MATRIX_SIDE, env=env)
    baseline = matrix_baseline_seconds(build)
    print("  velquorapy %.2f s" % ours)
    if baseline is None:
        print("  C++ bulk path: skipped (bench/matrix_model_bench not built)")
    else:
        print("  C++ bulk path %.2f s; ratio %.2f (target at most 1.5)" % (baseline, ours / baseline))

    print("LP with operators and sum, 100,000 variables and rows, 500,000 non-zeros, written:")
    n, per_row = 100_000, 5
    with tempfile.TemporaryDirectory() as folder:
        ours_time, ours_kb, ours_before = run_python(LP_SIDES["velquorapy"], n, per_row,
                                                     os.path.join(folder, "ours.lp"), env=env)
        print("  velquorapy %.2f s, peak %.0f MB (%.0f MB before building)"
              % (ours_time, ours_kb / 1024, ours_before / 1024))
        try:
            import pulp  # noqa: F401
        except ImportError:
            print("  PuLP: skipped (python3-pulp not installed)")
            return
        pulp_time, pulp_kb, pulp_before = run_python(LP_SIDES["PuLP"], n, per_row,
                                                     os.path.join(folder, "pulp.lp"))
        print("  PuLP %.2f s, peak %.0f MB (%.0f MB before building)"
              % (pulp_time, pulp_kb / 1024, pulp_before / 1024))
        print("  PuLP / velquorapy: time %.1f (target at least 5), peak memory %.1f (target at "
              "least 2), memory added while building %.1f"
              % (pulp_time / ours_time, pulp_kb / ours_kb,
                 (pulp_kb - pulp_before) / (ours_kb - ours_before)))


if __name__ == "__main__":
    main()

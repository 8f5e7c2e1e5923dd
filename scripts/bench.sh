#!/bin/bash
# The speed users meet, in one command: builds the benchmarks and runs the
# fresh-process driver (every case its own process on one core, CoinUtils in
# the same run, medians), which prints the table. Arguments go to the driver
# (--repeats N, --cpu N, --only TEXT). With BENCH_IN_PROCESS=1 the in-process
# file benchmark runs after it.
set -euo pipefail
cd "$(dirname "$0")/.."
# A tree of its own: the one setup.sh installed from stays as it was.
BUILD=${BUILD:-build-bench}
cmake -S . -B "$BUILD" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUORA_BUILD_BENCH=ON >/dev/null
cmake --build "$BUILD" -j3 --target fresh_process_bench file_io_bench >/dev/null
"$BUILD/bench/fresh_process_bench" "$@"
if [[ "${BENCH_IN_PROCESS:-0}" == 1 ]]; then
  taskset -c 0 "$BUILD/bench/file_io_bench" --benchmark_filter='mps_read|lp_read'
fi

#!/bin/bash
# Installs what is missing, then builds and runs every test: once normally and
# once under AddressSanitizer and UndefinedBehaviorSanitizer (without the
# Python module, which the uninstrumented interpreter could not load).
# Parallel jobs: VELQUORA_JOBS, else one per processor. The public models are
# looked for in VELQUORA_SHARED_DATA, else ../shared/data; their tests are
# skipped without them.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build test
# One layout for every source: the formatter would change nothing.
bash scripts/format.sh --check
jobs=${VELQUORA_JOBS:-$(nproc)}
# The remote tests mostly sleep between polls of the stand-in: more of them
# than cores run at once.
remote_jobs=$((jobs * 4))

# Runs a tree's tests: the remote ones with their own parallel slots.
run_tests() {
  ctest --output-on-failure -j"$jobs" -LE remote
  ctest --output-on-failure -j"$remote_jobs" -L remote
}

# Both trees trust the test CA, so the remote tests run against the stand-in.
# Line tables are debug information enough for the test trees' stack traces,
# and keep each tree a few GB smaller.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUORA_TEST_CA=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build-test -j"$jobs"
(cd build-test && run_tests)
# The Python module once more for each other interpreter found.
bash scripts/python-versions.sh build-test

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELQUORA_SANITIZE=ON -DVELQUORA_BUILD_BENCH=OFF -DVELQUORA_TEST_CA=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1"
cmake --build build-asan -j"$jobs"
(cd build-asan && export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 && run_tests)

# Short fuzz runs of the file readers (libFuzzer under UBSan; the inputs kept
# then go through AddressSanitizer once).
VELQUORA_JOBS=$jobs bash scripts/fuzz.sh 60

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
jobs=${VELQUORA_JOBS:-$(nproc)}

# Both trees trust the test CA, so the remote tests run against the stand-in.
# Line tables are debug information enough for the test trees' stack traces,
# and keep each tree a few GB smaller.
cmake -S . -B build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo -DVELQUORA_TEST_CA=ON \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -g1 -DNDEBUG"
cmake --build build-test -j"$jobs"
(cd build-test && ctest --output-on-failure -j"$jobs")
# The Python module once more for each other interpreter found.
bash scripts/python-versions.sh build-test

cmake -S . -B build-asan -DCMAKE_BUILD_TYPE=Debug -DVELQUORA_SANITIZE=ON -DVELQUORA_BUILD_BENCH=OFF -DVELQUORA_TEST_CA=ON \
  -DCMAKE_CXX_FLAGS_DEBUG="-g1"
cmake --build build-asan -j"$jobs"
(cd build-asan && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 ctest --output-on-failure -j"$jobs")

# Short fuzz runs of the file readers (libFuzzer, AddressSanitizer, UBSan).
VELQUORA_JOBS=$jobs bash scripts/fuzz.sh 60

#!/bin/bash
# Installs what the build needs, builds the library (no tests, no benchmarks)
# and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQUORA_BUILD_TESTS=OFF -DVELQUORA_BUILD_BENCH=OFF
cmake --build build -j"${VELQUORA_JOBS:-$(nproc)}"
./build/velquora_example

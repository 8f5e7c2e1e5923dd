#!/bin/bash
# Installs what is missing, builds the library and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQUORA_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
./build/velquora_example

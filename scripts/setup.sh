#!/bin/bash
# Installs what the build needs, builds the library (no tests, no benchmarks),
# the obfuscator and the Python module, installs them (the module for
# /usr/bin/python3), runs the example and obfuscates a small model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQUORA_BUILD_TESTS=OFF -DVELQUORA_BUILD_BENCH=OFF
cmake --build build -j"${VELQUORA_JOBS:-$(nproc)}"
cmake --install build
ldconfig
./build/velquora_example
/usr/bin/python3 -c "import velquorapy; print('velquorapy imports from', velquorapy.__file__)"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Maximize\n profit: 30 chairs + 50 tables\nSubject To\n wood: 2 chairs + 4 tables <= 40\nEnd\n' >"$work/plan.lp"
./build/velquora_obfuscator "$work/plan.lp"
cat "$work/plan_obfuscated.lp"

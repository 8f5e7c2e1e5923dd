#!/bin/bash
# Installs what the build needs, builds the library (no tests, no benchmarks),
# the obfuscator and the Python module, installs them (the module for
# /usr/bin/python3), runs the main-road example against a stand-in of the
# calculation service on this machine and obfuscates a small model.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh build
jobs=${VELQUORA_JOBS:-$(nproc)}
# The module goes where /usr/bin/python3 imports extension modules from.
platlib=$(/usr/bin/python3 -c "import sysconfig; print(sysconfig.get_path('platlib'))")
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQUORA_BUILD_TESTS=OFF -DVELQUORA_BUILD_BENCH=OFF \
  -DVELQUORA_BUILD_EXAMPLES=OFF -DVELQUORA_TEST_CA=OFF -DVELQUORAPY_PYTHONDIR="$platlib"
cmake --build build -j"$jobs"
cmake --install build
ldconfig
/usr/bin/python3 -c "import velquorapy; print('velquorapy imports from', velquorapy.__file__)"

# The example in a tree of its own that trusts the test CA of the stand-in;
# the stand-in is stopped whatever the example does.
cmake -S . -B build-example -DCMAKE_BUILD_TYPE=Release -DVELQUORA_TEST_CA=ON -DVELQUORA_BUILD_TESTS=OFF \
  -DVELQUORA_BUILD_BENCH=OFF -DVELQUORA_BUILD_EXAMPLES=ON -DVELQUORA_BUILD_PYTHON=OFF
cmake --build build-example -j"$jobs" --target velquora_example
X_API_KEY=test-key /usr/bin/python3 tests/cloud/stand_in/with_stand_in.py --ca-dir build-example/test-ca \
  -- ./build-example/velquora_example

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf 'Maximize\n profit: 30 chairs + 50 tables\nSubject To\n wood: 2 chairs + 4 tables <= 40\nEnd\n' >"$work/plan.lp"
./build/velquora_obfuscator "$work/plan.lp"
cat "$work/plan_obfuscated.lp"

#!/bin/bash
# Installs what is missing, builds and installs the library and the Python
# module (for /usr/bin/python3), and runs the example.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DVELQUORA_BUILD_TESTS=OFF
cmake --build build -j"$(nproc)"
cmake --install build
ldconfig
./build/velquora_example
/usr/bin/python3 -c "import velquorapy; print('velquorapy imports from', velquorapy.__file__)"

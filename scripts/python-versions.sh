#!/bin/bash
# Builds the Python module for every other interpreter 3.7 to 3.12 found
# (pyenv) against the library of a finished build, and smoke-tests each; an
# interpreter of the tree's own version is smoke-tested with the tree's module.
# Usage: scripts/python-versions.sh [build tree, default build-test]
set -euo pipefail
cd "$(dirname "$0")/.."
tree=$(realpath "${1:-build-test}")
library="$tree/libvelquora_cpp.so"
[[ -f "$library" ]] || { echo "No library at $library: build the tree first" >&2; exit 1; }
jobs=${VELQUORA_JOBS:-$(nproc)}

found=0
for python in "${PYENV_ROOT:-$HOME/.pyenv}"/versions/3.*/bin/python3; do
  [[ -x "$python" ]] || continue
  version=$("$python" -c 'import sys; print("%d.%d" % sys.version_info[:2])')
  case "$version" in 3.7|3.8|3.9|3.10|3.11|3.12) ;; *) continue ;; esac
  suffix=$("$python" -c 'import sysconfig; print(sysconfig.get_config_var("EXT_SUFFIX"))')
  if [[ -f "$tree/python/velquorapy$suffix" ]]; then
    # The tree's own module is built for this version already.
    out="$tree/python"
    echo "== Python $version ($python): the tree's module"
  else
    out="$tree/python-$version"
    echo "== Python $version ($python)"
    # -O0 and no link-time optimisation: the bindings compile in a fraction
    # of the time and memory.
    cmake -S python/versions -B "$out" -DPython_EXECUTABLE="$python" \
      -DVELQUORA_LIBRARY="$library" -DCMAKE_BUILD_TYPE= -DCMAKE_CXX_FLAGS=-O0 \
      -DCMAKE_INTERPROCEDURAL_OPTIMIZATION=OFF > "$out.log"
    cmake --build "$out" -j"$jobs" >> "$out.log" || { cat "$out.log"; exit 1; }
  fi
  PYTHONPATH="$out" "$python" python/versions/smoke.py
  found=$((found + 1))
done
echo "Module smoke-tested under $found interpreter(s)"

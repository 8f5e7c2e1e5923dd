#!/bin/bash
# Installs the Debian 12 packages of the named sets, if missing:
#   build  compiler, CMake, pkg-config and the -dev packages the library, the
#          Python module and the obfuscator link; openssl and the solvers the
#          stand-in of the calculation service runs for the example
#   test   GoogleTest, Google Benchmark, clang and libFuzzer, clang-format, the peer programs
#          and libraries of the fidelity tests and benchmarks, NumPy, SciPy, pytest
# Usage: install-deps.sh build [test]
set -euo pipefail
BUILD=(
  build-essential cmake g++ pkg-config ca-certificates openssl
  libboost-dev nlohmann-json3-dev libssl-dev zlib1g-dev
  pybind11-dev python3-dev libcxxopts-dev coinor-clp coinor-cbc
)
TEST=(
  libgtest-dev libbenchmark-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev clang-format
  glpk-utils coinor-libcoinutils-dev
  python3-numpy python3-scipy python3-pytest python3-pulp
)
(($#)) || { echo "usage: $0 build [test]" >&2; exit 2; }
wanted=()
for set in "$@"; do
  case $set in
    build) wanted+=("${BUILD[@]}") ;;
    test) wanted+=("${TEST[@]}") ;;
    *) echo "unknown package set: $set" >&2; exit 2 ;;
  esac
done
missing=()
for p in "${wanted[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

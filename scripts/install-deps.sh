#!/bin/bash
# Installs the Debian 12 packages the build and the tests need, if missing.
set -euo pipefail
PACKAGES=(
  build-essential cmake g++ pkg-config
  libboost-dev libboost-iostreams-dev nlohmann-json3-dev libssl-dev zlib1g-dev
  libgtest-dev libbenchmark-dev
  pybind11-dev python3-dev python3-numpy python3-scipy python3-pytest python3-pulp
  libcxxopts-dev
  coinor-clp coinor-cbc glpk-utils coinor-libcoinutils-dev
  clang-14 libclang-rt-14-dev libfuzzer-14-dev
)
missing=()
for p in "${PACKAGES[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  echo "Installing: ${missing[*]}"
  apt-get update -qq
  DEBIAN_FRONTEND=noninteractive apt-get install -y -qq "${missing[@]}"
fi

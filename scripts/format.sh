#!/bin/bash
# Formats every C and C++ source of the repository with clang-format (the
# layout is .clang-format's); with --check it changes nothing and fails on
# any file the formatter would change.
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -t sources < <(git ls-files '*.cpp' '*.h' '*.c')
if [[ "${1:-}" == "--check" ]]; then
  clang-format --dry-run --Werror "${sources[@]}"
else
  clang-format -i "${sources[@]}"
fi

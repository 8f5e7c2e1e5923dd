#!/bin/bash
# Builds the libFuzzer targets of the file readers (and of the MPS writer,
# read back) and of the service's JSON reply readers and runs each for the
# given number of seconds (default 60), as many at once as there are jobs
# (VELQUORA_JOBS, else one per processor). The mutation runs use targets
# built with UBSan alone (build-fuzz-ubsan), where a read costs a fraction of
# what it costs under AddressSanitizer; every input they keep then goes once
# through the targets built with AddressSanitizer and UBSan (build-fuzz).
# Seeds: the public models (VELQUORA_SHARED_DATA, else ../shared/data; left
# out when absent), the seeds in fuzz/seeds and the regression files in
# tests/data/fuzz-regressions, copied into build-fuzz/corpus-<target>.
# Anything found, in either pass, is left in build-fuzz/artifacts/<target>/
# and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD
shared=${VELQUORA_SHARED_DATA:-$root/../shared/data}
build=$root/build-fuzz
mutation_build=$root/build-fuzz-ubsan

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${VELQUORA_JOBS:-$(nproc)}"
cmake -S fuzz -B "$mutation_build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DVELQUORA_FUZZ_SANITIZERS=undefined >/dev/null
cmake --build "$mutation_build" -j"${VELQUORA_JOBS:-$(nproc)}"

# Copies the seed files (only those small enough to mutate quickly) into the
# target's corpus folder.
seed() {
  local corpus=$1
  shift
  mkdir -p "$corpus"
  for file in "$@"; do
    [ -f "$file" ] || continue
    [ "$(stat -c %s "$file")" -le 65536 ] || continue
    cp "$file" "$corpus/$(echo "$file" | md5sum | cut -c1-16)-$(basename "$file")"
  done
}

# Runs one target for the given time under UBSan, then replays its corpus
# under AddressSanitizer; the outcome goes to $build/<target>.result:
# "passed", or the log of the pass that failed.
run_target() {
  local target=$1 corpus=$build/corpus-$1 artifacts=$build/artifacts/$1
  mkdir -p "$artifacts"
  case $target in
    mps_reader | mps_round_trip)
      seed "$corpus" "$shared"/netlib/*.mps "$shared"/miplib3/*.mps tests/data/fuzz-regressions/mps_reader/* ;;
    lp_reader) seed "$corpus" $([ -d "$shared/lp" ] && find "$shared/lp" -name '*.lp') ;;
    *) seed "$corpus" ;;
  esac
  seed "$corpus" fuzz/seeds/$target/* tests/data/fuzz-regressions/$target/*
  local options=(-timeout=10 -rss_limit_mb=4096 -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/")
  local log=$build/$target.log replay_log=$build/$target.replay.log
  if ! "$mutation_build/fuzz_$target" "$corpus" -max_total_time="$seconds" "${options[@]}" 2>"$log"; then
    echo "$log" > "$build/$target.result"
  elif ! "$build/fuzz_$target" "$corpus" -runs=0 "${options[@]}" 2>"$replay_log"; then
    echo "$replay_log" > "$build/$target.result"
  else
    echo passed > "$build/$target.result"
  fi
}

# Each target is one process on one core: as many run at once as there are
# jobs.
targets=(mps_reader mps_round_trip lp_reader solution_reader names_mapping_reader json_replies)
jobs=${VELQUORA_JOBS:-$(nproc)}
running=0
for target in "${targets[@]}"; do
  echo "== $target: ${seconds}s"
  run_target "$target" &
  running=$((running + 1))
  if ((running >= jobs)); then
    wait -n
    running=$((running - 1))
  fi
done
wait

status=0
for target in "${targets[@]}"; do
  result=$(cat "$build/$target.result")
  if [[ $result != passed ]]; then
    echo "!! $target found a fault; see $result and $build/artifacts/$target/"
    tail -n 40 "$result"
    status=1
  else
    echo "== $target"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true
    sed -n 's/^stat::number_of_executed_units: */replayed under AddressSanitizer: /p' "$build/$target.replay.log"
  fi
done
exit $status

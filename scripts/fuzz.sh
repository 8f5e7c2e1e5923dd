#!/bin/bash
# Builds the libFuzzer targets of the file readers (and of the MPS writer,
# read back) and of the service's JSON reply readers in build-fuzz and runs
# each for the given number of seconds (default 60), as many at once as
# there are jobs (VELQUORA_JOBS, else one per processor). Seeds: the public
# models (VELQUORA_SHARED_DATA, else ../shared/data; left out when absent),
# the seeds in fuzz/seeds and the regression files in
# tests/data/fuzz-regressions, copied into build-fuzz/corpus-<target>.
# Anything found is left in build-fuzz/artifacts/<target>/ and fails the run.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-60}
root=$PWD
shared=${VELQUORA_SHARED_DATA:-$root/../shared/data}
build=$root/build-fuzz

cmake -S fuzz -B "$build" -DCMAKE_CXX_COMPILER=clang++-14 -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j"${VELQUORA_JOBS:-$(nproc)}"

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

# Runs one target for the given time; its outcome goes to $build/<target>.result.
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
  if "$build/fuzz_$target" "$corpus" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=4096 \
      -max_len=65536 -print_final_stats=1 -artifact_prefix="$artifacts/" 2>"$build/$target.log"; then
    echo passed > "$build/$target.result"
  else
    echo failed > "$build/$target.result"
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
  if [[ "$(cat "$build/$target.result")" != passed ]]; then
    echo "!! $target found a fault; see $build/$target.log and $build/artifacts/$target/"
    tail -n 40 "$build/$target.log"
    status=1
  else
    echo "== $target"
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" || true
  fi
done
exit $status

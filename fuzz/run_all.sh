#!/usr/bin/env bash
# Builds the fuzz targets (clang, ASan + UBSan) and runs each for SECONDS.
# Usage: fuzz/run_all.sh SECONDS [--parallel] [TARGET...]
#   --parallel  runs the targets side by side, one process each (long runs); the default runs
#               them one after another (CI).
# Each target grows a working corpus in build/fuzz/corpus/<target>, seeded from
# fuzz/corpus/<target>; crashes land in build/fuzz/artifacts/. Logs and a summary of the
# final libFuzzer figures (executions, cov, ft) are in build/fuzz/logs/. Exit status 1 when a
# target found a fault.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:?usage: fuzz/run_all.sh SECONDS [--parallel] [TARGET...]}
shift
parallel=0
if [ "${1:-}" = --parallel ]; then parallel=1; shift; fi
all=(levels layout sheet image particles store script font share my_boards saved_board credits solved_days saved_values)
targets=("$@")
[ ${#targets[@]} -gt 0 ] || targets=("${all[@]}")

build=${TW_FUZZ_BUILD:-build/fuzz}  # another folder keeps a long run apart from rebuilds
bash scripts/deps.sh build test
CC=clang CXX=clang++ cmake -S . -B "$build" -G Ninja -DTW_FUZZ=ON -DTW_BUILD_TESTS=OFF \
  -DTW_BUILD_BENCH=OFF -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$build" -j "$(nproc)" >/dev/null

# Files the store and sheet targets write go to memory when it can hold them, in a folder
# of this run's own that goes when the run ends (a target stopped by a fault cannot clean up
# after itself).
tmp_base=/tmp
if [ -w /dev/shm ]; then tmp_base=/dev/shm; fi
TMPDIR=$(mktemp -d "$tmp_base/tw-fuzz-run-XXXXXX")
export TMPDIR
trap 'rm -rf "$TMPDIR"' EXIT
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=1:abort_on_error=1}
export UBSAN_OPTIONS=${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}
mkdir -p "$build/logs" "$build/artifacts"

binary() { echo "$build/fuzz/fuzz_$1"; }
seeds() { echo "fuzz/corpus/$1"; }

# Fonts are tens of kilobytes: a shorter limit would cut every seed to a refused stub.
max_len() {
  case $1 in
    font) echo 131072 ;;
    *) echo 20000 ;;
  esac
}

run_one() {
  local t=$1 work="$build/corpus/$1"
  mkdir -p "$work"
  "$(binary "$t")" "$work" "$(seeds "$t")" -max_total_time="$seconds" -timeout=20 \
    -rss_limit_mb=2560 -max_len="$(max_len "$t")" -print_final_stats=1 \
    -artifact_prefix="$build/artifacts/$t-" >"$build/logs/$t.log" 2>&1
}

declare -A status
if [ $parallel = 1 ]; then
  declare -A pids
  for t in "${targets[@]}"; do run_one "$t" & pids[$t]=$!; done
  for t in "${targets[@]}"; do
    if wait "${pids[$t]}"; then status[$t]=ok; else status[$t]=FAULT; fi
  done
else
  for t in "${targets[@]}"; do
    if run_one "$t"; then status[$t]=ok; else status[$t]=FAULT; fi
  done
fi

# The last coverage line and the final execution count of each target.
summary="$build/logs/summary.txt"
printf '%-12s %-6s %12s %8s %8s %8s\n' target result executions cov ft corpus >"$summary"
failed=0
for t in "${targets[@]}"; do
  log="$build/logs/$t.log"
  execs=$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)
  line=$(grep -E '^#[0-9]+' "$log" | grep -E ' cov: ' | tail -1 || true)
  cov=$(sed -n 's/.* cov: \([0-9]*\).*/\1/p' <<<"$line")
  ft=$(sed -n 's/.* ft: \([0-9]*\).*/\1/p' <<<"$line")
  corp=$(sed -n 's/.* corp: \([0-9]*\).*/\1/p' <<<"$line")
  printf '%-12s %-6s %12s %8s %8s %8s\n' "$t" "${status[$t]}" "${execs:-?}" "${cov:-?}" \
    "${ft:-?}" "${corp:-?}" >>"$summary"
  if [ "${status[$t]}" != ok ]; then
    failed=1
    echo "--- $t: $log" >&2
    grep -E -A30 'ERROR|runtime error|deadly signal' "$log" | head -60 >&2 || true
  fi
done
cat "$summary"
exit $failed

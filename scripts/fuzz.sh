#!/usr/bin/env bash
# Builds the fuzz targets with clang (libFuzzer with AddressSanitizer and
# UndefinedBehaviorSanitizer, the whole program instrumented) in build/fuzz and runs each one for
# FUZZ_SECONDS seconds (default 30, 10 with two cores or fewer) from its seeds and stored regressions, printing its
# executions per second. FUZZ_TARGETS narrows the run to some targets; FUZZ_PARALLEL runs that
# many at once (default a third of the cores, at least 2 where there are two, at most 5). New inputs go to build/fuzz/corpus, findings to build/fuzz/findings.
# Skips with a message when clang or its fuzzer runtime is missing. Exit status 1 when a target
# found a fault.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"

source scripts/fuzz-common.sh

cores="$(nproc)"
# 10 seconds on a machine of two cores or fewer, where the build takes most of ./test.sh's time
# and the half hour is near; the long fuzzing is scripts/fuzz-long.sh's.
seconds="${FUZZ_SECONDS:-$((cores <= 2 ? 10 : 30))}"
# At least two at once where there are two cores (nothing else runs then), at most five.
default_parallel=$((cores < 2 ? 1 : cores / 3 < 2 ? 2 : cores / 3 > 5 ? 5 : cores / 3))
parallel="${FUZZ_PARALLEL:-$default_parallel}"
targets="${FUZZ_TARGETS:-$fuzz_all_targets}"
build=build/fuzz

fuzz_toolchain_ready fuzz.sh || exit 0
echo "== $build: configure and build"
# shellcheck disable=SC2086
fuzz_build "$build" "$(nproc)" $targets || exit 1

# Runs one target; its log stays in build/fuzz/logs.
run_target() {
  local target="$1"
  local work="$build/corpus/$target" findings="$build/findings/$target"
  mkdir -p "$work" "$findings/" "$build/logs"
  local inputs
  mapfile -t inputs < <(fuzz_inputs_of "$target" "$work")
  "$build/fuzz/fuzz_$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=2560 \
    -max_len="$(fuzz_max_len_of "$target")" -print_final_stats=1 -artifact_prefix="$findings/" \
    "${inputs[@]}" >"$build/logs/$target.log" 2>&1
}

# One line per target: executions, executions per second, and whether it found anything.
report_target() {
  local target="$1" status="$2" log="$build/logs/$1.log"
  local runs rate
  runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
  rate="$(sed -n 's/^stat::average_exec_per_sec: *//p' "$log" | tail -n 1)"
  if [ "$status" -eq 0 ]; then
    echo "fuzz $target: ${runs:-?} executions in ${seconds}s, ${rate:-?} execs/s, no findings"
  else
    echo "fuzz $target: FOUND A FAULT after ${runs:-?} executions (${rate:-?} execs/s):"
    grep -E 'ERROR|SUMMARY|: .*(error|broken|unexpected|differs)|Test unit written' "$log" | head -n 20
  fi
}

echo "== fuzzing each target for ${seconds}s"
failed=0
pending=()
for target in $targets; do
  run_target "$target" &
  pending+=("$!:$target")
  if [ "${#pending[@]}" -ge "$parallel" ]; then
    entry="${pending[0]}"
    pending=("${pending[@]:1}")
    status=0
    wait "${entry%%:*}" || status=$?
    report_target "${entry#*:}" "$status"
    [ "$status" -eq 0 ] || failed=1
  fi
done
for entry in "${pending[@]}"; do
  status=0
  wait "${entry%%:*}" || status=$?
  report_target "${entry#*:}" "$status"
  [ "$status" -eq 0 ] || failed=1
done

if [ "$failed" -ne 0 ]; then
  echo "fuzz.sh: a fuzz target found a fault; its input is in $build/findings" >&2
  exit 1
fi
echo "fuzz.sh: no findings"

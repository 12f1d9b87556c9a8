#!/usr/bin/env bash
# Long fuzzing, apart from ./test.sh: runs each fuzz target until it has had FUZZ_LONG_SECONDS
# of CPU time in total (default 3600, one CPU-hour), in chunks of FUZZ_LONG_CHUNK seconds
# (default 600), at most FUZZ_LONG_SLOTS fuzz processes at once (default 8) at the lowest
# priority. The slots are shared by every run of this script on the machine, so a second run
# for other targets waits for a free slot instead of crowding the machine.
#
# Resumable: the corpus each target has grown, its findings and a ledger of every chunk
# (CPU seconds, executions, coverage) stay in build/fuzz-long, which git ignores; a later run
# carries on from them and counts the time already spent. Each chunk starts the target's
# binary afresh, so a rebuild is picked up by the next chunk.
#
#   scripts/fuzz-long.sh                run every target (FUZZ_TARGETS narrows the list)
#   scripts/fuzz-long.sh --report       print each target's totals and findings so far
#
# A finding stops that chunk only; its input is in build/fuzz-long/findings/<target>/. Copy
# the reproducer (not the grown corpus) to fuzz/regressions/<target>/ once the fault is mended.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
source scripts/fuzz-common.sh

goal="${FUZZ_LONG_SECONDS:-3600}"
chunk="${FUZZ_LONG_CHUNK:-600}"
slots="${FUZZ_LONG_SLOTS:-8}"
poll_seconds=2
rest_seconds=15
# One line, blank-separated.
# shellcheck disable=SC2086
targets="$(echo ${FUZZ_TARGETS:-$fuzz_all_targets})"
long=build/fuzz-long
ledger="$long/ledger.tsv"
mkdir -p "$long/slots" "$long/logs"
touch "$ledger"

# CPU seconds, executions, last coverage and features of a target, from the ledger.
totals_of() {
  awk -F'\t' -v t="$1" '$1 == t { cpu += $2; runs += $3; cov = $4; ft = $5 }
    END { printf "%d %d %s %s\n", cpu, runs, (cov == "" ? "-" : cov), (ft == "" ? "-" : ft) }' \
    "$ledger"
}

report() {
  printf '%-16s %8s %12s %8s %8s %8s %s\n' target cpu_s executions cov ft corpus findings
  for target in $targets; do
    read -r cpu runs cov ft < <(totals_of "$target")
    local corpus=0 findings=0
    [ -d "$long/corpus/$target" ] && corpus="$(find "$long/corpus/$target" -type f | wc -l)"
    [ -d "$long/findings/$target" ] && findings="$(find "$long/findings/$target" -type f | wc -l)"
    printf '%-16s %8s %12s %8s %8s %8s %s\n' "$target" "$cpu" "$runs" "$cov" "$ft" "$corpus" \
      "$findings"
  done
}

if [ "${1:-}" = "--report" ]; then
  report
  exit 0
fi

fuzz_toolchain_ready fuzz-long.sh || exit 0
echo "== $long/tree: configure and build"
# shellcheck disable=SC2086
nice -n 19 bash -c "source scripts/fuzz-common.sh && fuzz_build $long/tree 4 $targets" || exit 1

# One chunk of a target in the first free slot; waits while every slot is taken. Appends the
# chunk's CPU seconds, executions, coverage and features (and its status) to the ledger.
run_chunk() {
  local target="$1" seconds="$2" number="$3"
  local work="$long/corpus/$target" findings="$long/findings/$target"
  local log="$long/logs/$target.$number.log" cpu_file="$long/logs/$target.$number.cpu"
  mkdir -p "$work" "$findings/"
  local inputs
  mapfile -t inputs < <(fuzz_inputs_of "$target" "$work")
  while true; do
    for slot in $(seq 1 "$slots"); do
      local status=0
      TIMEFORMAT='%3U %3S'
      { time flock -n -E 75 "$long/slots/$slot" nice -n 19 "$long/tree/fuzz/fuzz_$target" \
          -max_total_time="$seconds" -timeout=20 -rss_limit_mb=1536 \
          -max_len="$(fuzz_max_len_of "$target")" -print_final_stats=1 \
          -artifact_prefix="$findings/" "${inputs[@]}" >"$log" 2>&1; } 2>"$cpu_file" || status=$?
      [ "$status" -eq 75 ] && continue
      local user system runs cov ft
      read -r user system <"$cpu_file"
      runs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -n 1)"
      cov="$(grep -o 'cov: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
      ft="$(grep -o 'ft: [0-9]*' "$log" | tail -n 1 | cut -d' ' -f2)"
      printf '%s\t%s\t%s\t%s\t%s\t%s\n' "$target" \
        "$(awk -v u="$user" -v s="$system" 'BEGIN { printf "%.0f", u + s }')" "${runs:-0}" \
        "${cov:-}" "${ft:-}" "$status" >>"$ledger"
      [ "$status" -eq 0 ] || echo "fuzz-long $target: chunk $number ended with status $status; see $log"
      return 0
    done
    sleep "$poll_seconds"
  done
}

# The least CPU time of any target of this run still short of the goal, from the ledger.
least_behind() {
  local least="$goal" target cpu
  for target in $targets; do
    read -r cpu _ < <(totals_of "$target")
    [ "$cpu" -lt "$least" ] && least="$cpu"
  done
  echo "$least"
}

# Runs chunks of one target until its CPU time reaches the goal. A target more than a chunk
# ahead of the one furthest behind waits, so that the slots go to those behind first.
run_target() {
  local target="$1" number=0
  while true; do
    local cpu
    read -r cpu _ < <(totals_of "$target")
    [ "$cpu" -ge "$goal" ] && break
    if [ "$cpu" -gt "$(($(least_behind) + chunk))" ]; then
      sleep "$rest_seconds"
      continue
    fi
    local left=$((goal - cpu))
    number=$((number + 1))
    run_chunk "$target" "$((left < chunk ? left : chunk))" "$(date +%s).$number"
    # Longer than the others wait between tries, so that a freed slot goes to a target still
    # waiting for one rather than back to this one.
    sleep "$rest_seconds"
  done
  echo "fuzz-long $target: $(totals_of "$target" | awk '{ print $1 " CPU seconds, " $2 " executions, cov " $3 ", ft " $4 }')"
}

pids=()
for target in $targets; do
  run_target "$target" &
  pids+=("$!")
done
for pid in "${pids[@]}"; do wait "$pid"; done
report

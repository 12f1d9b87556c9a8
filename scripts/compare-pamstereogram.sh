#!/usr/bin/env bash
# Times dotveil-render against Netpbm's pamstereogram on the same 640 x 480 depth map, both
# writing PNG, side by side on the same two pinned cores; then 100 such maps on four pinned cores,
# one dotveil-render command against a shell loop of the pamstereogram command; prints the ratios.
# Usage: scripts/compare-pamstereogram.sh [BUILD_DIR]
# DOTVEIL_COMPARE_CORES (default 2,3) and DOTVEIL_COMPARE_BATCH_CORES (default 8-11) choose the
# cores.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
render="$build/bin/dotveil-render"
"$root/scripts/install-deps.sh" peer
cores="${DOTVEIL_COMPARE_CORES:-2,3}"
batch_cores="${DOTVEIL_COMPARE_BATCH_CORES:-8-11}"
batch_inputs=100
for tool in "$render" pamstereogram pngtopnm pnmtopng convert hyperfine taskset; do
  command -v "$tool" >/dev/null || { echo "compare-pamstereogram: $tool is missing" >&2; exit 1; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
# A sphere-like depth map: white near, black far, 640 x 480 grey.
convert -size 640x480 radial-gradient:white-black -depth 8 -colorspace Gray depth.png
pngtopnm depth.png > map.pgm

taskset -c "$cores" hyperfine --warmup 5 --runs 40 --export-json times.json \
  -n dotveil-render "'$render' depth.png -o dotveil.png --clock 12:00:00.00" \
  -n pamstereogram "pamstereogram -dpi 72 map.pgm | pnmtopng > netpbm.png"

# The same map as 100 inputs: every one costs the same work as a map of its own would.
mkdir inputs batch-out loop-out
for i in $(seq -w 1 "$batch_inputs"); do
  cp depth.png "inputs/map$i.png"
  cp map.pgm "inputs/map$i.pgm"
done
# One command for all inputs, one job per core (-j 4 on four cores); with the clock standing, as
# above, and with the clock running, where each input's pattern is built from its own time.
loop='for f in inputs/*.pgm; do
  pamstereogram -dpi 72 "$f" | pnmtopng > "loop-out/$(basename "$f" .pgm).png"
done'
taskset -c "$batch_cores" hyperfine --warmup 1 --runs 10 --export-json batch.json \
  -n dotveil-render "'$render' -j 4 inputs/*.png -o batch-out/ --clock 12:00:00.00 2>/dev/null" \
  -n dotveil-render-clock "'$render' -j 4 inputs/*.png -o batch-out/ 2>/dev/null" \
  -n pamstereogram "$loop"

python3 - "$batch_inputs" <<'PY'
import json, sys
def means(name):
    return {r["command"]: r["mean"] for r in json.load(open(name))["results"]}
one = means("times.json")
ours, theirs = one["dotveil-render"], one["pamstereogram"]
print(f"one input, two cores: dotveil-render {ours*1000:.1f} ms, "
      f"pamstereogram {theirs*1000:.1f} ms, "
      f"ratio {theirs/ours:.2f} (pamstereogram time / dotveil-render time)")
batch = means("batch.json")
loop = batch["pamstereogram"]
for name, what in (("dotveil-render", "clock standing"), ("dotveil-render-clock", "clock running")):
    print(f"{sys.argv[1]} inputs, four cores ({what}): "
          f"dotveil-render -j 4 {batch[name]*1000:.0f} ms, "
          f"pamstereogram loop {loop*1000:.0f} ms, ratio {loop/batch[name]:.2f}")
PY

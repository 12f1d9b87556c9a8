#!/usr/bin/env bash
# Times dotveil-render against Netpbm's pamstereogram on the same 640 x 480 depth map, both
# writing PNG, side by side on the same two pinned cores, and prints the ratio.
# Usage: scripts/compare-pamstereogram.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/release}" && pwd)"
render="$build/bin/dotveil-render"
"$root/scripts/install-deps.sh" netpbm imagemagick hyperfine
cores="${DOTVEIL_COMPARE_CORES:-2,3}"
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

python3 - <<'PY'
import json
runs = {r["command"]: r["mean"] for r in json.load(open("times.json"))["results"]}
ours, theirs = runs["dotveil-render"], runs["pamstereogram"]
print(f"dotveil-render {ours*1000:.1f} ms, pamstereogram {theirs*1000:.1f} ms, "
      f"ratio {theirs/ours:.2f} (pamstereogram time / dotveil-render time)")
PY

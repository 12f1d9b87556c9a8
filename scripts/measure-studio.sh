#!/usr/bin/env bash
# Measures the studio page's redraw against the native linked drawing, on a 1280 x 720 map of a
# sphere: the median of 20 depth slider steps in headless Chromium, from the input event to the
# drawn canvas, for the single-threaded worker and, served cross-origin isolated, the threaded
# one; and the median of 20 runs of dotveil-render drawing the same map (its reading and writing
# of the files included), pinned to one core and on every core. Writes a screenshot of the studio
# to docs/studio.png.
#   scripts/measure-studio.sh [SITE_FOLDER] [DOTVEIL_RENDER]
#   (default build/web, built by scripts/build-web.sh, and build/release/bin/dotveil-render)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
site="$(realpath -m "${1:-build/web}")"
render="$(realpath -m "${2:-build/release/bin/dotveil-render}")"
[ -f "$site/studio.html" ] || { echo "measure-studio.sh: no studio in $site (scripts/build-web.sh)" >&2; exit 1; }
[ -x "$render" ] || { echo "measure-studio.sh: no $render" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
runs=20

single="$(/usr/bin/python3 tests/web/studio_measure.py --site "$site" --work "$work" \
  --screenshot docs/studio.png | awk '/^median_ms/ { print $2 }')"
threaded="$(/usr/bin/python3 tests/web/studio_measure.py --site "$site" --work "$work" --isolated |
  awk '/^median_ms/ { print $2 }')"

# The median of the native drawing's wall times, in ms.
native_median() {
  local times=()
  for _ in $(seq "$runs"); do
    local start end
    start=$(date +%s%N)
    "$@" "$render" "$work/sphere.png" --method sirds --seed 1 -o "$work/native.png"
    end=$(date +%s%N)
    times+=($(((end - start) / 100000)))
  done
  printf '%s\n' "${times[@]}" | sort -n | awk '{ t[NR] = $1 } END { printf "%.1f", (t[int((NR + 1) / 2)] + t[int(NR / 2) + 1]) / 20 }'
}
one_core="$(native_median taskset -c 0)"
all_cores="$(native_median env)"
cores="$(nproc)"
echo "studio, single-threaded worker: ${single} ms per slider step (median of 20)"
echo "dotveil-render on one core:      ${one_core} ms (median of $runs)"
echo "studio, threaded worker:         ${threaded} ms per slider step (median of 20)"
echo "dotveil-render on $cores cores:      ${all_cores} ms (median of $runs)"
awk -v s="$single" -v n="$one_core" -v t="$threaded" -v a="$all_cores" 'BEGIN {
  printf "ratios: single %.2f, threaded %.2f (the goal: at most 2)\n", s / n, t / a }'

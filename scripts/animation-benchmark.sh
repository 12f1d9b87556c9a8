#!/bin/bash
# The speed of an animation: 120 frames of a moving sphere at 1280 x 720 drawn by
# dotveil-render --animate into a lossless WebP, against drawing the same 120 maps as separate
# PNGs with -j 4 and joining them with img2webp -lossless (Debian's webp package), both on the
# same four cores (taskset), timed in the same run. Usage: animation-benchmark.sh DOTVEIL_RENDER
# [CORES], CORES a taskset list, 0-3 by default. Prints both times in seconds and their ratio.
set -euo pipefail
render="$(realpath "$1")"
cores="${2:-0-3}"
frames=120
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
here="$(dirname "$(realpath "$0")")"
python3 "$here/moving-sphere-maps.py" "$work/maps" "$frames" 1280 720
maps=("$work"/maps/sphere_*.png)
mkdir "$work/stills"

seconds() {  # the wall time of a command, in seconds
  local start end
  start=$(date +%s.%N)
  "$@" >/dev/null
  end=$(date +%s.%N)
  echo "$end - $start" | bc
}

animate=$(seconds taskset -c "$cores" "$render" --animate "${maps[@]}" --seed 1 --quiet \
  -o "$work/animated.webp")
stills_then_join() {
  "$render" --method sirds "${maps[@]}" --seed 1 --quiet -j 4 -o "$work/stills/"
  img2webp -lossless -d 83 -loop 0 "$work"/stills/sphere_*.png -o "$work/joined.webp"
}
export -f stills_then_join
export render work
joined=$(seconds taskset -c "$cores" bash -c "$(declare -p maps); stills_then_join")
echo "dotveil-render --animate, $frames frames of 1280 x 720 to lossless WebP: ${animate} s"
echo "PNGs with -j 4, joined by img2webp -lossless:                    ${joined} s"
echo "ratio (animate / stills and join): $(echo "scale=3; $animate / $joined" | bc)"

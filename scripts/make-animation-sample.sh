#!/bin/bash
# The small animation docs/animation.md shows: a sphere crossing a 240 x 135 picture in 24
# frames, drawn with calm dots into docs/animation-sphere.gif, and the same with fresh dots into
# docs/animation-sphere-fresh.gif for comparison. Usage: make-animation-sample.sh DOTVEIL_RENDER
set -euo pipefail
render="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
docs="$here/../docs"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
python3 "$here/moving-sphere-maps.py" "$work" 16 240 135
"$render" --animate "$work"/sphere_*.png --dpi 50 --seed 2024 --quiet -o "$docs/animation-sphere.gif"
"$render" --animate "$work"/sphere_*.png --dpi 50 --seed 2024 --fresh-dots --quiet \
  -o "$docs/animation-sphere-fresh.gif"

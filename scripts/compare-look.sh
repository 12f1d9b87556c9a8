#!/usr/bin/env bash
# Measures how pictures of dotveil-render --method sirds look before they are fused, against
# Netpbm's pamstereogram on the same maps: a sphere and the text "DOT 3D" at 960 x 540, drawn at
# 100 dpi, 2.5 inches and depth of field 0.3333 with the default dots (pamstereogram -color) and
# with two smooth textures (pamstereogram -patfile). Prints a table of the luminance spread by
# band and of how much the shape shows through (see docs/look-measures.md), then a closing note.
# Usage: scripts/compare-look.sh [BUILD_DIR]
# BUILD_DIR (default build/release, configured as a Release tree if it is not one yet) gets
# dotveil-render and dotveil-lookmeasure built; DOTVEIL_BUILD_JOBS (default: every core) sets
# the build's jobs.
set -euo pipefail
# shellcheck source=scripts/look-tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/look-tools.sh"
look_tools_need compare-look pamstereogram pngtopnm pnmtopng

size=960x540
dpi=100
eyesep=2.5
depth=0.3333
seed=1
textures=(marble blobs)
texture_size=256x256

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$measure" sphere "$size" sphere.png
"$measure" text "DOT 3D" "$size" text.png
texture_seed=$seed
for texture in "${textures[@]}"; do
  "$measure" texture "$texture" "$texture_size" "$texture_seed" "$texture.png"
  pngtopnm "$texture.png" >"$texture.ppm"
  texture_seed=$((texture_seed + 1))
done

# draw MAP WHAT: both pictures of MAP with WHAT (dots or a texture's name), as
# dotveil-MAP-WHAT.png and pamstereogram-MAP-WHAT.png.
draw() {
  local map=$1 what=$2
  local ours=(--method sirds --dpi "$dpi" --eyesep "$eyesep" --depth "$depth" --seed "$seed")
  local theirs=(-dpi "$dpi" -eyesep "$eyesep" -depth "$depth")
  if [ "$what" = dots ]; then
    theirs+=(-color -randomseed "$seed")
  else
    ours+=(--texture "$what.png")
    theirs+=(-patfile "$what.ppm")
  fi
  "$render" "$map.png" -o "dotveil-$map-$what.png" "${ours[@]}" >/dev/null
  pamstereogram "${theirs[@]}" "$map.pgm" | pnmtopng >"pamstereogram-$map-$what.png" 2>/dev/null
}

# cell PICTURE MAP WHAT: the table's figure for one picture: the band spreads' smallest to
# largest and their ratio for the dots, the detail's correlation with depth and with slope for
# a texture.
cell() {
  local picture=$1 map=$2 what=$3
  "$measure" measure "$picture" "$map.png" | awk -v what="$what" '
    /^band spread smallest/ { spread = sprintf("%s to %s (%s)", $4, $6, $8) }
    /^detail correlation/ { shape = sprintf("%s / %s", $7, $9) }
    END { print (what == "dots" ? spread : shape) }'
}

rows=()
for map in sphere text; do
  pngtopnm "$map.png" >"$map.pgm"
  for what in dots "${textures[@]}"; do
    draw "$map" "$what"
    rows+=("$map|$what|$(cell "dotveil-$map-$what.png" "$map" "$what")|$(
      cell "pamstereogram-$map-$what.png" "$map" "$what")")
  done
done

label() {
  if [ "$1" = dots ]; then
    echo "default dots (-color): luminance spread over 8 bands, smallest to largest (ratio)"
  else
    echo "$1 (-patfile): detail's correlation with depth / with slope"
  fi
}

echo "| map | what | Dotveil | pamstereogram |"
echo "|---|---|---|---|"
for row in "${rows[@]}"; do
  IFS='|' read -r map what ours theirs <<<"$row"
  echo "| $map | $(label "$what") | $ours | $theirs |"
done

# The closing note: the dots' smallest band spread against Dotveil's largest and against
# pamstereogram's smallest, at least 0.9 of each; and for each texture whether the shape shows
# through Dotveil's picture (the larger of the two correlations, as a size) no more than
# through pamstereogram's.
echo
for row in "${rows[@]}"; do
  IFS='|' read -r map what ours theirs <<<"$row"
  if [ "$what" = dots ]; then
    awk -v map="$map" -v ours="$ours" -v theirs="$theirs" 'BEGIN {
      split(ours, o, " "); split(theirs, t, " ")
      printf "%s, dots: smallest band spread %.2f of the largest and %.2f of pamstereogram'"'"'s smallest: %s\n",
        map, o[1] / o[3], o[1] / t[1], (o[1] >= 0.9 * o[3] && o[1] >= 0.9 * t[1]) ? "even" : "uneven"
    }'
  else
    awk -v map="$map" -v what="$what" -v ours="$ours" -v theirs="$theirs" '
      function size(text,   parts, a, b) {
        split(text, parts, " / "); a = parts[1] + 0; b = parts[2] + 0
        a = a < 0 ? -a : a; b = b < 0 ? -b : b
        return a > b ? a : b
      }
      BEGIN {
        printf "%s, %s: the shape shows through %.3f against pamstereogram'"'"'s %.3f: %s\n",
          map, what, size(ours), size(theirs),
          size(ours) <= size(theirs) ? "no more" : "more"
      }'
  fi
done

#!/usr/bin/env bash
# Measures how pictures of dotveil-render --method sirds look before they are fused, against
# Netpbm's pamstereogram on the same maps: a sphere and the text "DOT 3D" at 960 x 540, drawn at
# 100 dpi, 2.5 inches and depth of field 0.3333 with the default dots (pamstereogram -color) and
# with two smooth textures (pamstereogram -patfile). Prints a table of the luminance spread by
# band and of how much the shape shows through (see docs/look-measures.md), then a closing note.
# With --more, also the show-through over a wider sample: five maps (the sphere and four texts)
# by five textures (marble of seeds 1, 5 and 9, blobs of seeds 2 and 6), each pair with both
# figures, and how many pairs show the shape no more than pamstereogram.
# Usage: scripts/compare-look.sh [--more] [BUILD_DIR]
# BUILD_DIR (default build/release, configured as a Release tree if it is not one yet) gets
# dotveil-render and dotveil-lookmeasure built; DOTVEIL_BUILD_JOBS (default: every core) sets
# the build's jobs.
set -euo pipefail
more=0
if [ "${1:-}" = --more ]; then
  more=1
  shift
fi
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

eye_px=$(awk -v dpi="$dpi" -v eyesep="$eyesep" 'BEGIN { print dpi * eyesep }')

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

# hidden PICTURE MAP: the share of the points hidden from one eye that look linked all the same.
hidden() {
  "$measure" hidden "$1" "$2.png" "$eye_px" "$depth" | sed -n 's/.*(\(.*\)).*/\1/p'
}

# larger_size "A / B": the larger of the two correlations as a size.
larger_size() {
  awk -v text="$1" 'BEGIN {
    split(text, parts, " / "); a = parts[1] + 0; b = parts[2] + 0
    a = a < 0 ? -a : a; b = b < 0 ? -b : b
    printf "%.3f", (a > b ? a : b) }'
}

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
    awk -v map="$map" -v what="$what" -v ours="$(larger_size "$ours")" \
      -v theirs="$(larger_size "$theirs")" 'BEGIN {
        printf "%s, %s: the shape shows through %.3f against pamstereogram'"'"'s %.3f: %s\n",
          map, what, ours, theirs, ours <= theirs ? "no more" : "more"
      }'
  fi
done

# Points hidden from one eye: Dotveil leaves their pixels apart, so that no depth shows where
# one eye sees nothing; a texture continued over them would look linked.
echo
echo "| map | texture | hidden points linked all the same: Dotveil | pamstereogram |"
echo "|---|---|---|---|"
for map in sphere text; do
  for what in "${textures[@]}"; do
    echo "| $map | $what | $(hidden "dotveil-$map-$what.png" "$map") | $(hidden "pamstereogram-$map-$what.png" "$map") |"
  done
done

[ "$more" -eq 1 ] || exit 0

# The wider sample: every map by every texture, the larger correlation of each picture.
"$measure" text "HELLO" "$size" hello.png
"$measure" text "Magic 42" "$size" magic.png
"$measure" text "Look through" "$size" look.png
wide_textures=(marble1 marble5 marble9 blobs2 blobs6)
for texture in "${wide_textures[@]}"; do
  "$measure" texture "${texture%%[0-9]*}" "$texture_size" "${texture##*[a-z]}" "$texture.png"
  pngtopnm "$texture.png" >"$texture.ppm"
done
echo
echo "| map | texture | Dotveil | pamstereogram |"
echo "|---|---|---|---|"
pairs=0 no_more=0 ours_sum=0 theirs_sum=0
for map in sphere text hello magic look; do
  pngtopnm "$map.png" >"$map.pgm"
  for texture in "${wide_textures[@]}"; do
    draw "$map" "$texture"
    ours=$(larger_size "$(cell "dotveil-$map-$texture.png" "$map" "$texture")")
    theirs=$(larger_size "$(cell "pamstereogram-$map-$texture.png" "$map" "$texture")")
    echo "| $map | $texture | $ours | $theirs |"
    pairs=$((pairs + 1))
    no_more=$((no_more + $(awk -v a="$ours" -v b="$theirs" 'BEGIN { print a <= b ? 1 : 0 }')))
    ours_sum=$(awk -v s="$ours_sum" -v a="$ours" 'BEGIN { print s + a }')
    theirs_sum=$(awk -v s="$theirs_sum" -v a="$theirs" 'BEGIN { print s + a }')
  done
done
echo
awk -v n="$pairs" -v k="$no_more" -v o="$ours_sum" -v t="$theirs_sum" 'BEGIN {
  printf "over %d pairs: the shape shows through %.3f on average against pamstereogram'"'"'s %.3f, no more in %d\n",
    n, o / n, t / n, k }'

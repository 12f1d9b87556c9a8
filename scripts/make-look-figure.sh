#!/usr/bin/env bash
# Makes docs/figures/look.png: the same sphere drawn four ways side by side, as the look's measures
# compare them (docs/look-measures.md): by dotveil-render --method sirds with its default dots,
# with the marble and the blobs textures of dotveil-lookmeasure, and by Netpbm's pamstereogram
# -color, each 480 x 270 at 50 dpi, 2.5 inches and depth of field 0.3333.
# Usage: scripts/make-look-figure.sh [BUILD_DIR]
# BUILD_DIR (default build/release, configured as a Release tree if it is not one yet) gets
# dotveil-render and dotveil-lookmeasure built; DOTVEIL_BUILD_JOBS (default: every core) sets
# the build's jobs.
set -euo pipefail
# shellcheck source=scripts/look-tools.sh
source "$(dirname "${BASH_SOURCE[0]}")/look-tools.sh"
look_tools_need make-look-figure pamstereogram pamtopnm pngtopnm ppmtoppm ppmmake pnmcat pnmtopng

size=480x270
dpi=50
eyesep=2.5
depth=0.3333
seed=1
gap=8
figure="$root/docs/figures/look.png"

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"

"$measure" sphere "$size" sphere.png
"$measure" texture marble 128x128 1 marble.png
"$measure" texture blobs 128x128 2 blobs.png
ours=(sphere.png --method sirds --dpi "$dpi" --eyesep "$eyesep" --depth "$depth" --seed "$seed")
"$render" "${ours[@]}" -o dots.png >/dev/null
"$render" "${ours[@]}" --texture marble.png -o marble-sirds.png >/dev/null
"$render" "${ours[@]}" --texture blobs.png -o blobs-sirds.png >/dev/null
pngtopnm sphere.png >sphere.pgm
pamstereogram -color -randomseed "$seed" -dpi "$dpi" -eyesep "$eyesep" -depth "$depth" \
  sphere.pgm >peer.pam 2>/dev/null
pamtopnm peer.pam >peer.ppm

# Every picture as a PPM, the four in one row with a white gap between them.
for picture in dots marble-sirds blobs-sirds; do pngtopnm "$picture.png" | ppmtoppm >"$picture.ppm"; done
ppmmake white "$gap" "${size#*x}" >gap.ppm
pnmcat -lr dots.ppm gap.ppm marble-sirds.ppm gap.ppm blobs-sirds.ppm gap.ppm peer.ppm >row.ppm
mkdir -p "$(dirname "$figure")"
pnmtopng -compression 9 row.ppm >"$figure.new"
mv "$figure.new" "$figure"
echo "make-look-figure: wrote $figure (default dots, marble, blobs, pamstereogram -color)"

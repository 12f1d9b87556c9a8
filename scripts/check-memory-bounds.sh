#!/usr/bin/env bash
# Measures dotveil-render's peak memory on hostile inputs (made by scripts/hostile-files.py): a
# valid 16000 x 16000 grey PNG drawn at 640 x 480 with --size, --verify and --oversample, used as
# a texture, and three of them at -j 3, each within 128 MB; a PNG and a JPEG far shorter than their
# 16000 x 16000 headers claim, on every path that reads them, each within 64 MB. Prints each
# run's peak and fails when one is over its bound. Usage: scripts/check-memory-bounds.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="$(cd "${1:-$root/build/dev}" && pwd)"
render="$build/bin/dotveil-render"
[[ -x /usr/bin/time ]] || { echo "check-memory-bounds: /usr/bin/time is missing" >&2; exit 1; }
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work"
"$root/scripts/hostile-files.py" .
cp huge.png huge2.png
cp huge.png huge3.png
LC_ALL=C convert -size 300x200 xc:gray50 small.png 2>/dev/null ||
  "$render" --text HI -o small.png --size 300x200 >/dev/null
failed=0
# measure BOUND_MB ARGUMENTS...: the run's peak resident memory against its bound.
measure() {
  local bound=$1
  shift
  local kilobytes
  kilobytes=$( (LC_ALL=C /usr/bin/time -f '%M' "$render" "$@" 2>&1 >/dev/null || true) | tail -n 1)
  local verdict=ok
  if ((kilobytes > bound * 1024)); then verdict="OVER $bound MB"; failed=1; fi
  printf '%8d kB  %-8s %s\n' "$kilobytes" "$verdict" "$*"
}
sirds=(--method sirds --seed 1)
measure 128 huge.png "${sirds[@]}" --size 640x480 -o out.png
measure 128 huge.png "${sirds[@]}" --size 640x480 --verify -o out.png
measure 128 huge.png "${sirds[@]}" --size 640x480 --oversample 4 -o out.png
measure 128 small.png "${sirds[@]}" --texture huge.png -o out.png
measure 128 huge.png huge2.png huge3.png "${sirds[@]}" --size 640x480 --verify -j 3 -o outs/
for short in claims.png claims.jpg; do
  measure 64 "$short" "${sirds[@]}" --size 640x480 -o out.png
  measure 64 "$short" "${sirds[@]}" --size 640x480 --verify -o out.png
  measure 64 "$short" "${sirds[@]}" --size 640x480 --oversample 4 -o out.png
  measure 64 "$short" -o out.png
  measure 64 --check small.png "$short" --method sirds
done
measure 64 small.png "${sirds[@]}" --texture claims.png -o out.png
measure 64 --reveal claims.png -o out.png
exit "$failed"

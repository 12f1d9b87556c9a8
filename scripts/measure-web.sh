#!/usr/bin/env bash
# Measures Dotveil's web page in headless Chromium: the size of the page's files (as stored and
# gzip-compressed, as a server may send them), the time from opening the page to the title, and
# from a key to the program's answer (the menu, the full-screen stereogram, the preview), each
# the median of RUNS sessions. The anchor, timed in the same run: dotveil-headless playing the
# same keys natively, start-up and the folder's lay-out included; the page's figures are also
# given as ratios to it.
#   scripts/measure-web.sh [RUNS]   (default 5; builds the page with scripts/build-web.sh)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
runs="${1:-5}"

scripts/build-web.sh >/dev/null
site="build/web"
headless="build/release/bin/dotveil-headless"
cmake --build build/release --target dotveil-headless >/dev/null

work="$(mktemp -d "${TMPDIR:-/tmp}/dotveil-measure-web.XXXXXX")"
trap 'rm -rf "$work"' EXIT
cat >"$work/session.txt" <<'SCRIPT'
key Enter
measure title_to_menu
key Enter
key Down
key Down
key Down
key Down
key Enter
key Enter
key Down
key Down
key Down
key Enter
key 1
measure full_screen_drawing
key Esc
key Down
key Down
key Down
key Enter
key 2
measure preview_drawing
SCRIPT
grep -v '^measure' "$work/session.txt" >"$work/headless.txt"

echo "== the page's files ($site)"
total=0
total_gz=0
for file in "$site"/*; do
  size=$(stat -c %s "$file")
  gz=$(gzip -9 -c "$file" | wc -c)
  total=$((total + size))
  total_gz=$((total_gz + gz))
  printf '  %-14s %8d bytes  %8d gzip\n' "$(basename "$file")" "$size" "$gz"
done
printf '  %-14s %8d bytes  %8d gzip\n' "all" "$total" "$total_gz"

median() { sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }'; }
now_ms() { date +%s%3N; }

: >"$work/page.txt"
: >"$work/anchor.txt"
for run in $(seq 1 "$runs"); do
  mkdir -p "$work/out$run" "$work/folder$run"
  tests/web/page_session.py --site "$site" --out "$work/out$run" "$work/session.txt" \
    >>"$work/page.txt"
  start=$(now_ms)
  "$headless" --folder "$work/folder$run" "$work/headless.txt" >/dev/null
  echo $(($(now_ms) - start)) >>"$work/anchor.txt"
done

anchor=$(median <"$work/anchor.txt")
echo "== medians of $runs sessions (anchor: dotveil-headless, the same keys, $anchor ms)"
for name in start_to_title_ms title_to_menu full_screen_drawing preview_drawing; do
  value=$(grep "^measure $name " "$work/page.txt" | awk '{ print $3 }' | median)
  ratio=$(awk -v v="$value" -v a="$anchor" 'BEGIN { printf "%.1f", (a > 0 ? v / a : 0) }')
  printf '  %-22s %8.1f ms  (%s x the anchor)\n' "$name" "$value" "$ratio"
done

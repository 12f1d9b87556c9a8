#!/usr/bin/env bash
# Builds Dotveil's web page into build/web/: index.html with its style and script, dotveil.js,
# dotveil.wasm and dotveil.data (the data files and the sample pictures). Uses Debian's
# emscripten package, offline once the sources of the page's C libraries are fetched (those are
# built once into build/web-libs/ by scripts/build-web-libs.sh); the glyph tables and the data
# files come from the project's own tools, built natively in build/release first.
#   scripts/build-web.sh [OUTPUT_FOLDER]   (default build/web)
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
out="$(realpath -m "${1:-build/web}")"

scripts/install-deps.sh build web

scripts/build-web-libs.sh
cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release -DDOTVEIL_BUILD_WEB=ON >/dev/null
cmake --build build/release -j"${DOTVEIL_BUILD_JOBS:-$(nproc)}" --target dotveil_web dotveil_studio_threaded

if [ "$out" != "$root/build/release/web" ]; then
  rm -rf "$out"
  mkdir -p "$out"
  cp -r build/release/web/. "$out/"
fi
echo "build-web.sh: the page is in $out ($(du -sh "$out" | cut -f1))"

#!/usr/bin/env bash
# Runs the check of the web page's C libraries (web_libs_check.cpp, built by emscripten in the
# page's tree) under Node.
#   run_web_libs_check.sh CHECK_JS
# Exits 77 (skipped) with a line saying what is missing when emscripten, Node or the libraries
# are not there.
set -uo pipefail

if [ $# -ne 1 ]; then
  echo "usage: run_web_libs_check.sh CHECK_JS" >&2
  exit 2
fi
check="$1"
missing=()
command -v emcc >/dev/null 2>&1 || missing+=("emscripten (Debian package emscripten)")
command -v node >/dev/null 2>&1 || missing+=("Node (Debian package nodejs)")
if [ ${#missing[@]} -eq 0 ] && [ ! -f "$check" ]; then
  missing+=("$check (build the libraries with scripts/build-web-libs.sh, then rebuild)")
fi
if [ ${#missing[@]} -gt 0 ]; then
  echo "web libraries check: skipped, missing:"
  printf '  %s\n' "${missing[@]}"
  exit 77
fi
exec node "$check"

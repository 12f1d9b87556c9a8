#!/usr/bin/env bash
# Runs the browser tests: Dotveil's web page (built into the build's web/ folder) in headless
# Chromium, driven by page_session.py, against dotveil-headless.
#   run_web_tests.sh TEST_BINARY BIN_DIR DATA_DIR SITE_DIR [gtest options...]
# Exits 77 (skipped) with a line saying what is missing when the page, Chromium or Python's
# websocket client is not there.
set -uo pipefail

if [ $# -lt 4 ]; then
  echo "usage: run_web_tests.sh TEST_BINARY BIN_DIR DATA_DIR SITE_DIR [gtest options...]" >&2
  exit 2
fi
here="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
test_binary="$(realpath -m "$1")"
export DOTVEIL_BIN_DIR="$(realpath -m "$2")"
export DOTVEIL_DATA_DIR="$(realpath -m "$3")"
site="$(realpath -m "$4")"
shift 4

missing=()
command -v chromium >/dev/null 2>&1 || missing+=("chromium (Debian package chromium)")
/usr/bin/python3 -c 'import websocket' >/dev/null 2>&1 ||
  missing+=("Python's websocket client (Debian package python3-websocket)")
[ -f "$site/index.html" ] && [ -f "$site/dotveil.wasm" ] ||
  missing+=("the web page in $site (Debian package emscripten, then rebuild)")
[ -x "$DOTVEIL_BIN_DIR/dotveil-headless" ] || missing+=("$DOTVEIL_BIN_DIR/dotveil-headless")
if [ ${#missing[@]} -gt 0 ]; then
  echo "web tests: skipped, missing:"
  printf '  %s\n' "${missing[@]}"
  exit 77
fi

export DOTVEIL_WEB_SITE="$site"
export DOTVEIL_WEB_DRIVER="$here/page_session.py"
exec "$test_binary" "$@"

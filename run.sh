#!/usr/bin/env bash
# Builds Dotveil (Release), lays out its working folder work/ and starts it there. Installs the
# Debian packages the build needs first, when they are missing. With --web: builds the web page
# and serves it at http://127.0.0.1:8000/ (--port N: on port N instead).
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

# ./run.sh --web [--port N]: the web page instead, built into build/web/ and served on this
# machine only. The port is tried before the build, so that a taken one is known at once.
if [ "${1:-}" = "--web" ]; then
  shift
  scripts/install-deps.sh web
  python3 scripts/serve-web.py --check "$@"
  scripts/build-web.sh
  exec python3 scripts/serve-web.py "$@" build/web
fi

scripts/install-deps.sh build

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
# Only what a user runs: the programs and their data files (./test.sh builds the tests).
cmake --build build/release -j"$(nproc)" --target dotveil dotveil-headless dotveil-render \
  dotveil_program_data dotveil_samples

# work/ is the user's folder: dotveil --folder refreshes the program's data files there every
# time (from the build's share/dotveil), adds the samples only where missing, and touches nothing
# else in it.
exec build/release/bin/dotveil --folder work "$@"

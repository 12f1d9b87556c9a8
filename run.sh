#!/usr/bin/env bash
# Builds Dotveil (Release), lays out its working folder work/ and starts it there. Installs the
# Debian packages the build needs first, when they are missing. With --web: builds the web page
# and serves it at http://127.0.0.1:8000/.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

# ./run.sh --web: the web page instead, built into build/web/ and served on this machine only.
if [ "${1:-}" = "--web" ]; then
  scripts/build-web.sh
  echo "Dotveil's web page: http://127.0.0.1:8000/ (Ctrl+C stops the server)"
  exec python3 -m http.server 8000 --bind 127.0.0.1 --directory build/web
fi

scripts/install-deps.sh cmake g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev \
  libbenchmark-dev libturbojpeg0-dev libjpeg62-turbo-dev libdeflate-dev libassimp-dev console-setup-linux \
  libwebp-dev libgif-dev libavcodec-dev libavformat-dev libswscale-dev libavutil-dev

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
# Only what a user runs: the programs and their data files (./test.sh builds the tests).
cmake --build build/release -j"$(nproc)" --target dotveil dotveil-headless dotveil-render \
  dotveil_program_data dotveil_samples

# work/ is the user's folder: dotveil --folder refreshes the program's data files there every
# time (from the build's share/dotveil), adds the samples only where missing, and touches nothing
# else in it.
exec build/release/bin/dotveil --folder work "$@"

#!/usr/bin/env bash
# Builds Dotveil and runs every test twice: in a Debug build with warnings as errors, and in a
# build with AddressSanitizer and UndefinedBehaviorSanitizer. Installs what is missing first.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

scripts/install-deps.sh build test web fuzz

# The web page's C libraries, built with emscripten from Debian's sources once into build/: the
# page's trees link them.
scripts/build-web-libs.sh

jobs="$(nproc)"

# The native trees compile through ccache where it is installed: paths are taken from the
# source root, so clones in other folders share what was compiled.
launcher=()
if command -v ccache >/dev/null; then
  export CCACHE_BASEDIR="$root" CCACHE_NOHASHDIR=true
  launcher=(-DCMAKE_C_COMPILER_LAUNCHER=ccache -DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
fi

# Builds one tree and runs its tests; the full test log stays in the tree as ctest.log. Prints
# ctest's summary, and the whole log when something failed.
build_and_test() {
  local dir="$1"
  shift
  echo "== $dir: configure and build"
  # Called under ||, where set -e does not apply: every step checks its own status.
  cmake -S . -B "$dir" "$@" || return 1
  cmake --build "$dir" -j"$jobs" || return 1
  echo "== $dir: tests"
  local status=0
  (cd "$dir" && ctest --output-on-failure -j"$jobs") >"$dir/ctest.log" 2>&1 || status=$?
  if [ "$status" -ne 0 ]; then
    cat "$dir/ctest.log"
  else
    grep -E 'tests passed|tests failed|Total Test time' "$dir/ctest.log" || tail -n 5 "$dir/ctest.log"
  fi
  return "$status"
}

failed=0
build_and_test build/test -DCMAKE_BUILD_TYPE=Debug -DDOTVEIL_WERROR=ON "${launcher[@]}" || failed=1
# The web page is built and tested in the first tree only: the sanitizers do not reach into it.
# The benchmarks are built there too; they run no test, so the second tree leaves them out.
build_and_test build/sanitize -DCMAKE_BUILD_TYPE=Debug -DDOTVEIL_SANITIZE=ON -DDOTVEIL_WERROR=ON \
  -DDOTVEIL_BUILD_WEB=OFF -DDOTVEIL_BUILD_BENCHMARKS=OFF "${launcher[@]}" || failed=1
# The long session under valgrind, then each fuzz target for a short while (both skip with a
# message where their tools are missing).
scripts/long-session-valgrind.sh build/test || failed=1
scripts/fuzz.sh || failed=1

if [ "$failed" -ne 0 ]; then
  echo "test.sh: some tests failed" >&2
  exit 1
fi
echo "test.sh: all tests passed"

#!/usr/bin/env bash
# Runs the long session of tests/robustness/long_session.txt through bin/dotveil-headless under
# valgrind's memcheck (any error or leak fails), then once more without valgrind to report the
# program's peak resident memory. Usage: scripts/long-session-valgrind.sh [BUILD_DIR], default
# build/test; the build must hold bin/dotveil-headless and data/ with its samples. Skips, with a
# message, when valgrind is not installed and cannot be.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
cd "$root"
build="$(cd "${1:-build/test}" && pwd)"
session="$root/tests/robustness/long_session.txt"

# Where packages can be installed, valgrind and GNU time are; otherwise valgrind's absence is
# told below, and the peak memory is not measured.
scripts/install-deps.sh valgrind >/dev/null 2>&1 || true
if ! command -v valgrind >/dev/null 2>&1; then
  echo "long-session-valgrind.sh: valgrind is not installed; the valgrind session is skipped"
  exit 0
fi

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
# A fresh folder holding what the session needs: the program's data files and the samples.
prepare() {
  rm -rf "$work/session"
  mkdir -p "$work/session"
  cp "$build"/data/*.dat "$build"/data/samples/*.PCX "$work/session/"
}

prepare
echo "== long session under valgrind memcheck"
status=0
(cd "$work/session" && valgrind --tool=memcheck --error-exitcode=1 --leak-check=full \
  --errors-for-leak-kinds=definite,indirect,possible --log-file="$work/valgrind.log" \
  "$build/bin/dotveil-headless" "$session" >"$work/out" 2>"$work/err") || status=$?
if [ "$status" -ne 0 ] || ! grep -qx 'end: quit' "$work/out"; then
  echo "long-session-valgrind.sh: the session failed under valgrind (exit status $status)" >&2
  cat "$work/out" "$work/err" "$work/valgrind.log" >&2
  exit 1
fi
grep -E 'ERROR SUMMARY|in use at exit|definitely lost' "$work/valgrind.log" | sed 's/^==[0-9]*== //'

prepare
peak="?"
if [ -x /usr/bin/time ]; then
  (cd "$work/session" && /usr/bin/time -v "$build/bin/dotveil-headless" "$session" \
    >/dev/null 2>"$work/time.log")
  peak="$(sed -n 's/.*Maximum resident set size (kbytes): *//p' "$work/time.log")"
fi
echo "long-session-valgrind.sh: clean under memcheck; peak resident memory ${peak} kB"

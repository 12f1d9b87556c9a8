#!/usr/bin/env bash
# Tries Dotveil's two commands as a new user would on a fresh machine: debootstraps a minimal
# root of this machine's release (as scripts/check-deb.sh does), installs only git and sudo
# there, copies in a clean clone of this repository (its committed HEAD) and, as root in the
# root with no LANG set, runs `./run.sh --web` until the page answers on its port (then stops
# it) and `./test.sh`. The web page comes first, so that it finds nothing but what it installs.
#   scripts/check-fresh.sh [PORT]     (the page's port, default a free one of this machine)
# Takes 20 to 30 minutes; each step's log stays in the work folder it names, which is removed
# at the end only when every step passed. Needs root and debootstrap; exits 77 without them.
set -euo pipefail
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
fresh_script=check-fresh.sh

if [ "$(id -u)" -ne 0 ]; then
  echo "$fresh_script: needs root (debootstrap and chroot)" >&2
  exit 77
fi
"$root_dir/scripts/install-deps.sh" package
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "$fresh_script: needs debootstrap (apt-get install debootstrap)" >&2
  exit 77
fi
port="${1:-$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')}"
# Seconds the page may take to answer: the packages are installed and the page built first.
page_wait_seconds=3600

source "$root_dir/scripts/fresh-root.sh"
work="$(mktemp -d /var/tmp/dotveil-check-fresh.XXXXXX)"
failures=0
server_pid=""
finish() {
  if [ -n "$server_pid" ]; then
    kill -- "-$server_pid" 2>/dev/null || true
    wait "$server_pid" 2>/dev/null || true
  fi
  if [ "$failures" -eq 0 ]; then
    fresh_root_remove "$work"
  else
    fresh_root_unmount
    echo "$fresh_script: the logs and the root stay in $work" >&2
  fi
}
trap finish EXIT
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

fresh_root_make "$work" || { failures=1; exit 1; }
fresh_root_mount_devices
echo "== apt-get install git sudo"
{ fresh_in_root apt-get update && fresh_in_root apt-get install -y git sudo; } >"$work/git-sudo.log" 2>&1 ||
  { cat "$work/git-sudo.log"; failures=1; exit 1; }

echo "== a clean clone of $(git -C "$root_dir" rev-parse --short HEAD) into /root/dotveil"
git clone -q --no-hardlinks "$root_dir" "$fresh_target/root/dotveil"

echo "== ./run.sh --web --port $port (log: $work/run-web.log)"
setsid chroot "$fresh_target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
  sh -c 'cd /root/dotveil && exec ./run.sh --web --port "$1"' run-web "$port" \
  </dev/null >"$work/run-web.log" 2>&1 &
server_pid=$!
answered=0
for _ in $(seq "$page_wait_seconds"); do
  kill -0 "$server_pid" 2>/dev/null || break
  if python3 - "$port" <<'PY' 2>/dev/null; then
import sys, urllib.request
page = urllib.request.urlopen("http://127.0.0.1:%s/" % sys.argv[1], timeout=5).read()
sys.exit(0 if b"dotveil.js" in page else 1)
PY
    answered=1
    break
  fi
  sleep 1
done
if [ "$answered" -eq 1 ]; then
  echo "   the page answers at http://127.0.0.1:$port/"
else
  fail "./run.sh --web never served the page: $(tail -n 20 "$work/run-web.log")"
fi
kill -- "-$server_pid" 2>/dev/null || true
wait "$server_pid" 2>/dev/null || true
server_pid=""

echo "== ./test.sh (log: $work/test.log)"
test_status=0
fresh_in_root sh -c 'cd /root/dotveil && exec ./test.sh' </dev/null >"$work/test.log" 2>&1 ||
  test_status=$?
grep -E '^== |tests passed|tests failed|^fuzz.sh|^long-session|^test.sh' "$work/test.log" | sed 's/^/   /'
[ "$test_status" -eq 0 ] || fail "./test.sh exited $test_status; see $work/test.log"

if [ "$failures" -ne 0 ]; then
  echo "$fresh_script: $failures checks failed on a fresh $fresh_release" >&2
  exit 1
fi
echo "$fresh_script: ./run.sh --web and ./test.sh work on a fresh $fresh_release"

#!/usr/bin/env bash
# Runs the window tests: starts an X server of their own (Xvfb on a display it finds free), runs
# the test binary on it and stops the server again.
#   run_window_tests.sh TEST_BINARY BIN_DIR DATA_DIR [gtest options...]
# Exits 77 (skipped) when a tool the tests need is missing, after running the tests that need
# no X server.
set -uo pipefail

if [ $# -lt 3 ]; then
  echo "usage: run_window_tests.sh TEST_BINARY BIN_DIR DATA_DIR [gtest options...]" >&2
  exit 2
fi
# The programs run in folders of their own: every path made absolute.
test_binary="$(realpath -m "$1")"
bin_dir="$(realpath -m "$2")"
data_dir="$(realpath -m "$3")"
shift 3

export DOTVEIL_BIN_DIR="$bin_dir"
export DOTVEIL_DATA_DIR="$data_dir"

missing=()
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
for program in "$bin_dir/dotveil" "$bin_dir/dotveil-headless" "$test_binary"; do
  [ -x "$program" ] || missing+=("$program")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "window tests: missing ${missing[*]} (Debian packages xvfb, xdotool, imagemagick)"
  echo "window tests: running only the tests that need no X server"
  env -u DISPLAY -u DOTVEIL_WINDOW_TESTS_DISPLAY "$test_binary" "$@" || exit 1
  exit 77
fi

# The screen is large enough for the first window at twice the 640 x 480 size.
screen_size="1600x1200x24"
work="$(mktemp -d "${TMPDIR:-/tmp}/dotveil-window-tests.XXXXXX")"
server_pid=""
cleanup() {
  if [ -n "$server_pid" ]; then
    kill "$server_pid" 2>/dev/null
    wait "$server_pid" 2>/dev/null
  fi
  rm -rf "$work"
}
trap cleanup EXIT

# Xvfb takes the first display that no other server holds (its lock file, its socket, or the
# abstract socket that a server of another root on this machine holds) and writes its number on
# the pipe once it accepts connections; the read ends with nothing when it gave up.
mkfifo "$work/display"
Xvfb -displayfd 3 -screen 0 "$screen_size" -nolisten tcp -noreset \
  3>"$work/display" >"$work/xvfb.log" 2>&1 &
server_pid=$!
number=""
read -r number <"$work/display"
display=""
if [[ "$number" =~ ^[0-9]+$ ]] && DISPLAY=":$number" xdotool getdisplaygeometry >/dev/null 2>&1; then
  display=":$number"
fi
if [ -z "$display" ]; then
  echo "window tests: could not start Xvfb on a free display" >&2
  cat "$work/xvfb.log" >&2
  exit 1
fi
echo "window tests: Xvfb $screen_size on $display"

# Captures of the window that failed a check are kept here (as PPM pictures).
if [ -z "${DOTVEIL_WINDOW_FAILURES:-}" ]; then
  export DOTVEIL_WINDOW_FAILURES="$PWD/window-failures"
  rm -rf "$DOTVEIL_WINDOW_FAILURES"
fi
mkdir -p "$DOTVEIL_WINDOW_FAILURES"

export DISPLAY="$display"
export DOTVEIL_WINDOW_TESTS_DISPLAY="$display"
# No input method between the keyboard and the window.
unset XMODIFIERS GTK_IM_MODULE QT_IM_MODULE SDL_IM_MODULE
"$test_binary" "$@"
status=$?
# Then the same server as a bare one, with no window manager (a kiosk, a plain X session): only
# the tests written for it run.
DOTVEIL_WINDOW_TESTS_BARE=1 "$test_binary" --gtest_filter='BareServerTest.*' "$@" || status=1
exit "$status"

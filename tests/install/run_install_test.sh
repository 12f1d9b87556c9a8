#!/usr/bin/env bash
# The installation, end to end: installs the build into a temporary prefix, moves the prefix
# elsewhere (the programs must find their data from their own place), and runs each installed
# program from a folder outside the checkout. Checks the versions, dotveil-render --help, a
# stereogram of an installed sample drawn by dotveil-headless --folder and checked by
# dotveil-render --check, the laid-out folder, where dotveil works (--folder, ~/Dotveil, the
# current folder) and its end without a display, the desktop entry (desktop-file-validate), the
# icons, the bash completion, the README with docs/ and the copyright file, and each man page:
# rendered by man without a warning and saying exactly what its manual in docs/ says.
#   run_install_test.sh BUILD_DIR SOURCE_DIR VERSION
# Exits 77 (skipped) when a tool it needs is missing.
set -euo pipefail
build="$1"
source_dir="$2"
version="$3"

for tool in man desktop-file-validate; do
  if ! command -v "$tool" >/dev/null 2>&1; then
    echo "install test skipped: $tool is missing (apt-get install man-db desktop-file-utils)"
    exit 77
  fi
done
if [ ! -d "$build/packaging/man" ]; then
  echo "install test skipped: the build made no man pages (pandoc is missing)"
  exit 77
fi

scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

cmake --install "$build" --prefix "$scratch/installed" >"$scratch/install.log"
mv "$scratch/installed" "$scratch/moved"
prefix="$scratch/moved"
mkdir "$scratch/elsewhere"
cd "$scratch/elsewhere"

# --- every program prints its version, and dotveil-render its usage ---------------------------
for program in dotveil dotveil-render dotveil-headless; do
  got="$("$prefix/bin/$program" --version)" || fail "$program --version exited $?"
  [ "$got" = "$program $version" ] || fail "$program --version printed '$got'"
done
help_status=0
"$prefix/bin/dotveil-render" --help >help.txt || help_status=$?
[ "$help_status" -eq 0 ] || fail "dotveil-render --help exited $help_status"
grep -q '^Usage:' help.txt || fail "dotveil-render --help printed no usage"

# --- dotveil-headless --folder: a stereogram of an installed sample ----------------------------
mkdir work
echo "the user's own notes" >work/notes.txt
echo "a picture of the user's that has a sample's name" >work/RING.PCX
echo "an old data file" >work/vis.dat
headless_status=0
"$prefix/bin/dotveil-headless" --folder work "$source_dir/tests/install/draw_sphere.txt" >headless.out 2>headless.err ||
  headless_status=$?
[ "$headless_status" -eq 0 ] || fail "dotveil-headless exited $headless_status: $(cat headless.err)"
grep -qx 'end: quit' headless.out || fail "the session did not end by quitting: $(cat headless.out)"
[ -f work/sphere.png ] || fail "the snap was not written into the working folder"
[ ! -e sphere.png ] || fail "the snap was written beside the script, not into the folder"
check_status=0
"$prefix/bin/dotveil-render" --check work/sphere.png "$prefix/share/dotveil/samples/SPHERE.PCX" \
  >check.out || check_status=$?
[ "$check_status" -eq 0 ] || fail "the snapped stereogram does not show the sphere: $(cat check.out)"

# dotveil-render takes an input that this folder lacks from the installed samples, and draws it
# exactly as from its own path.
sample_status=0
"$prefix/bin/dotveil-render" SPHERE.PCX -o by-name.png --clock 12:00:00.00 2>by-name.err ||
  sample_status=$?
"$prefix/bin/dotveil-render" "$prefix/share/dotveil/samples/SPHERE.PCX" -o by-path.png \
  --clock 12:00:00.00
[ "$sample_status" -eq 0 ] || fail "dotveil-render SPHERE.PCX exited $sample_status: $(cat by-name.err)"
cmp -s by-name.png by-path.png || fail "the installed sample drawn by name differs from it drawn by path"
grep -q 'taking the installed sample' by-name.err || fail "taking the installed sample was not reported"

# The folder as laid out: data files fresh, samples added, the user's files as they were.
for data in "$prefix"/share/dotveil/*.dat; do
  cmp -s "$data" "work/$(basename "$data")" || fail "work/$(basename "$data") is not the installed one"
done
for sample in SPHERE PYRAMID LETTERS; do
  cmp -s "$prefix/share/dotveil/samples/$sample.PCX" "work/$sample.PCX" ||
    fail "the sample $sample.PCX was not added"
done
[ "$(cat work/notes.txt)" = "the user's own notes" ] || fail "the user's notes.txt was changed"
[ "$(cat work/RING.PCX)" = "a picture of the user's that has a sample's name" ] ||
  fail "the user's RING.PCX was replaced by the sample"
[ -z "$(find work -name '*.tmp' ! -name temp.tmp)" ] || fail "partial copies were left behind"

# --- dotveil: where the window program works, and where it cannot start ----------------------
# start_window START [ENV ARGUMENT...] -- [ARGUMENT...]: starts the installed dotveil in the folder
# START with env's arguments (VARIABLE=VALUE, -u VARIABLE) and its own, on SDL's offscreen video
# driver so that no display is needed. Its output goes to window.out and window.err.
start_window() {
  local start="$1" variables=()
  shift
  while [ "$1" != "--" ]; do variables+=("$1"); shift; done
  shift
  (cd "$start" && exec env "${variables[@]}" SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy \
    "$prefix/bin/dotveil" "$@") >window.out 2>window.err &
  window_pid=$!
}
# stop_window_when COMMAND...: waits until COMMAND succeeds (at most 30 s) and stops dotveil, which
# waits for keys. Fails, with window_status set, when dotveil ended by itself before.
stop_window_when() {
  for _ in $(seq 300); do
    "$@" && break
    kill -0 "$window_pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$window_pid" 2>/dev/null; then
    kill "$window_pid"
    wait "$window_pid" 2>/dev/null || true
    return 0
  fi
  window_status=0
  wait "$window_pid" || window_status=$?
  return 1
}
laid_out() { [ -f "$1/vis.dat" ] && [ -f "$1/SPHERE.PCX" ]; }
ended_at_once() { fail "$1 ended at once with status $window_status: $(cat window.err)"; }

# --folder lays out the folder it names.
start_window . -- --folder window-work
stop_window_when laid_out window-work || ended_at_once "dotveil --folder"
cmp -s "$prefix/share/dotveil/vis.dat" window-work/vis.dat ||
  fail "dotveil --folder did not lay out its folder"

# Started where the data files are not, dotveil lays out ~/Dotveil, says so and works there;
# --help and --version make nothing.
home="$scratch/home"
mkdir "$home" bare
for option in --help --version; do
  (cd bare && HOME="$home" "$prefix/bin/dotveil" "$option" >"../dotveil$option.txt") ||
    fail "dotveil $option exited $?"
done
[ ! -e "$home/Dotveil" ] && [ -z "$(ls -A bare)" ] || fail "dotveil --help or --version made a folder"
grep -q '^else in ~/Dotveil, laid out as --folder' dotveil--help.txt ||
  fail "dotveil --help does not say where it works: $(cat dotveil--help.txt)"
start_window bare HOME="$home" --
stop_window_when grep -q '^dotveil: working in' window.err ||
  ended_at_once "dotveil in a folder without data files"
grep -qx "dotveil: working in $home/Dotveil" window.err ||
  fail "dotveil did not say it works in ~/Dotveil: $(cat window.err)"
laid_out "$home/Dotveil" && cmp -s "$prefix/share/dotveil/vis.dat" "$home/Dotveil/vis.dat" ||
  fail "dotveil did not lay out ~/Dotveil"
[ -z "$(ls -A bare)" ] || fail "dotveil wrote into the folder it was started in: $(ls -A bare)"

# Without a home folder it stays, and a missing data file ends it as before, with the way out.
start_window bare -u HOME --
stop_window_when grep -q 'error 53' window.err || true
grep -q 'reading dotveil.dat$' window.err && grep -q -- '--folder ~/Dotveil$' window.err ||
  fail "dotveil without HOME did not end with the missing data file: $(cat window.err)"

# With the data files in the current folder, in any case of letters, dotveil stays there.
mkdir own
for data in "$prefix"/share/dotveil/*.dat; do
  name="$(basename "$data")"
  cp "$data" "own/${name^^}"
done
rm -rf "$home/Dotveil"
start_window own HOME="$home" --
sleep 1
stop_window_when true || ended_at_once "dotveil in a folder with its data files"
[ ! -e "$home/Dotveil" ] || fail "dotveil laid out ~/Dotveil though the folder has the data files"
[ ! -e own/vis.dat ] || fail "dotveil copied data files into a folder that had them"

# Without a display, and no video driver named, dotveil ends at once with one line.
no_display_status=0
(cd bare && exec env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER HOME="$home" \
  "$prefix/bin/dotveil") >no-display.out 2>no-display.err || no_display_status=$?
[ "$no_display_status" -eq 1 ] || fail "dotveil without a display exited $no_display_status"
{ [ "$(wc -l <no-display.err)" -eq 1 ] && grep -q 'dotveil-headless' no-display.err; } ||
  fail "dotveil without a display said: $(cat no-display.err)"
[ ! -e "$home/Dotveil" ] || fail "dotveil without a display laid out ~/Dotveil"

# --- the desktop entry and the icons ------------------------------------------------------------
desktop="$prefix/share/applications/dotveil.desktop"
desktop-file-validate "$desktop" || fail "desktop-file-validate found faults in dotveil.desktop"
grep -qx 'Icon=dotveil' "$desktop" || fail "the desktop entry names no dotveil icon"
grep -q '^Exec=dotveil --folder "~/Dotveil"$' "$desktop" ||
  fail "the desktop entry does not start dotveil --folder ~/Dotveil"
# A PNG's width and height are the big-endian words at bytes 16 and 20.
png_size() { od -An -tu1 -j16 -N8 "$1" | awk '{print $1*16777216+$2*65536+$3*256+$4 "x" $5*16777216+$6*65536+$7*256+$8}'; }
for size in 16 32 48 64 128 256; do
  icon="$prefix/share/icons/hicolor/${size}x${size}/apps/dotveil.png"
  [ -f "$icon" ] || { fail "no ${size}x${size} icon"; continue; }
  [ "$(png_size "$icon")" = "${size}x${size}" ] || fail "the ${size}x${size} icon is $(png_size "$icon")"
done
svg="$prefix/share/icons/hicolor/scalable/apps/dotveil.svg"
grep -q '<svg .*viewBox="0 0 16 16"' "$svg" && tail -n 1 "$svg" | grep -qx '</svg>' ||
  fail "the scalable icon is not a whole SVG picture"

# --- the bash completion of dotveil-render -------------------------------------------------------
mkdir completion
completions="$(cd completion && PATH="$prefix/bin:$PATH" bash --norc -c '
  shopt -s extglob
  source "$1"
  complete_words() {
    COMP_WORDS=("$@"); COMP_CWORD=$(($# - 1)); COMPREPLY=(); _dotveil_render
    # Sorted by bytes, in every locale alike.
    printf "%s\n" "${COMPREPLY[@]}" | LC_ALL=C sort | paste -sd " "
  }
  complete_words dotveil-render --pattern ""
  complete_words dotveil-render --mode ""
  complete_words dotveil-render --p
  touch SPHERE.PCX relief.png notes.txt
  complete_words dotveil-render ""
' completion "$prefix/share/bash-completion/completions/dotveil-render")"
expected_completions="circles dots squares
full preview
--palette --pattern --picture --print
SPHERE.PCX relief.png"
[ "$completions" = "$expected_completions" ] ||
  fail "the bash completion offered:
$completions
instead of:
$expected_completions"

# --- the guide, the manuals and the copyright file ---------------------------------------------
doc="$prefix/share/doc/dotveil"
cmp -s "$source_dir/README.md" "$doc/README.md" || fail "the README is not installed as it is"
(cd "$source_dir" && find docs -type f | sort) >docs.source
(cd "$doc" && find docs -type f | sort) >docs.installed
cmp -s docs.source docs.installed || fail "share/doc/dotveil/docs does not hold what docs/ holds"
# Every link of the installed README into docs/ leads to an installed file.
for target in $(grep -oE '\]\(docs/[^)#]+' "$doc/README.md" | sed 's/^](//' | sort -u); do
  [ -f "$doc/$target" ] || fail "the README links to $target, which is not installed"
done
head -n 1 "$doc/copyright" | grep -qx 'Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/' ||
  fail "the copyright file is not in the machine-readable format"
# The project's own licence, as LICENSE gives it, and the console fonts' behind the glyph tables.
grep -q "^Copyright: $(sed -n 's/^Copyright (c) //p' "$source_dir/LICENSE")$" "$doc/copyright" ||
  fail "the copyright file does not name the holder of LICENSE"
# The Expat text, compared without the spaces and line breaks that the copyright format adds.
license_words="$(sed -n '/^Permission/,$p' "$source_dir/LICENSE" | tr -d ' \n')"
# The stand-alone paragraph "License: Expat", not the Files paragraph that names it.
copyright_words="$(awk 'BEGIN { RS = "" } /^License: Expat\n/' "$doc/copyright" | sed '1d;/^ \.$/d' | tr -d ' \n')"
[ -n "$license_words" ] && [ "$copyright_words" = "$license_words" ] ||
  fail "the copyright file's Expat text is not the one of LICENSE"
grep -q 'Uni2-VGA16' "$doc/copyright" && grep -q '^License: public-domain and X11$' "$doc/copyright" ||
  fail "the copyright file does not give the glyph tables' source and licence"

# --- the man pages: rendered without warnings, saying what their manuals say --------------------
# The manual of a program: the part of docs/PROGRAM.md below its "# NAME: ..." title, without the
# subsections whose titles are not in capitals.
manual_of() {
  awk -v page="$1" '
    /^# / { inside = index($0, "# " page ":") == 1; keep = 0; next }
    inside && /^## / { title = substr($0, 4); keep = title == toupper(title) }
    inside && keep' "$source_dir/docs/$1.md"
}
# Letters and digits only: line breaks, hyphenation, quotes and markup differ between the two.
letters_of() { LC_ALL=C tr -cd '[:alnum:]'; }
# The number of the first byte at which two files differ (one past the shorter where one begins
# the other), from cmp's list of differences, which reads alike in every locale.
first_difference() {
  local at
  at="$(LC_ALL=C cmp -l "$1" "$2" 2>/dev/null | awk 'NR == 1 { print $1 }')"
  if [ -z "$at" ]; then
    local a b
    a="$(stat -c %s "$1")"
    b="$(stat -c %s "$2")"
    at=$(((a < b ? a : b) + 1))
  fi
  echo "$at"
}
for entry in "dotveil 6" "dotveil-render 1" "dotveil-headless 1"; do
  read -r page section <<<"$entry"
  man_file="$prefix/share/man/man$section/$page.$section.gz"
  [ -f "$man_file" ] || { fail "no man page $page($section)"; continue; }
  # Rendered in a UTF-8 locale whatever the test runs in: in the C locale man draws a list's
  # bullets as the letter "o", which the manuals do not have.
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_file" >"$page.txt" 2>"$page.warnings" ||
    fail "man could not render $page($section)"
  [ ! -s "$page.warnings" ] || fail "man warned about $page($section): $(cat "$page.warnings")"
  head -n 1 "$page.txt" | grep -q "^${page^^}($section)" || fail "$page($section) has a wrong title"
  manual_of "$page" | letters_of >"$page.manual"
  sed '1d;$d' "$page.txt" | letters_of >"$page.man"
  [ -s "$page.manual" ] || fail "docs/$page.md has no manual of $page"
  if ! cmp -s "$page.manual" "$page.man"; then
    at="$(first_difference "$page.manual" "$page.man")"
    fail "$page($section) differs from docs/$page.md near: docs '$(tail -c +"$at" "$page.manual" | head -c 60)' / man '$(tail -c +"$at" "$page.man" | head -c 60)'"
  fi
done

if [ "$failures" -ne 0 ]; then
  echo "install test: $failures checks failed" >&2
  exit 1
fi
echo "install test: every check passed"

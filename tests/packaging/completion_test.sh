#!/bin/bash
# The bash completion of dotveil-render, sourced and asked as bash asks it (COMP_WORDS and
# COMP_CWORD set), in a folder of its own with files of each kind: every case's offers must be
# exactly the ones stated. Every option of the program's --help list is offered by its name, and
# after it, its value's kind: after a switch the depth inputs again, after an option with a value
# never those. Run as: completion_test.sh COMPLETION DOTVEIL_RENDER
set -u
export LC_ALL=C  # the same order of offers and options in every locale
completion="$1"
program="$2"
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
touch NIGHT.PAL day.pal marble.png photo.JPG SPHERE.PCX ball.RDS notes.txt
mkdir shapes
source "$completion"

failures=0
# expect "WORDS BEFORE THE CURSOR" "CURRENT WORD" "expected offers, sorted, space-separated"
expect() {
  local before="$1" current="$2" wanted="$3"
  read -ra COMP_WORDS <<<"$program $before"
  COMP_WORDS+=("$current")
  COMP_CWORD=$((${#COMP_WORDS[@]} - 1))
  _dotveil_render
  local got
  got="$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')"
  if [[ "$got" != "$wanted" ]]; then
    echo "after \"$before\" with \"$current\": offered [$got], expected [$wanted]"
    failures=$((failures + 1))
  fi
}

expect "x.png -o y.png --method" "" "classic sirds"
expect "x.png -o y.png --method" "c" "classic"
expect "x.png --pattern" "" "circles dots squares"
expect "x.png --mode" "" "full preview"
expect "x.png --palette" "" "1 2 3 NIGHT.PAL day.pal shapes"
expect "x.png --palette" "N" "NIGHT.PAL"
expect "x.png --method sirds --texture" "" "marble.png photo.JPG shapes"
for option in --size --print -j --jobs --seed --dpi --eyesep --depth --oversample --magnify --clock --text; do
  expect "x.png $option" "" ""
done
expect "" "" "SPHERE.PCX ball.RDS marble.png photo.JPG shapes"
expect "" "--meth" "--method"
expect "" "--pal" "--palette"
expect "" "--rev" "--reveal"

# The option list of --help: each line's names, and "value" when an argument follows them.
depth_offers="SPHERE.PCX ball.RDS marble.png photo.JPG shapes"
options_seen=0
while IFS= read -r line; do
  [[ "$line" =~ ^\ \ (-[a-z-]+(,\ -[a-z-]+)*)(\ [A-Z][^\ ]*)?\ \  ]] || continue
  options_seen=1
  takes_value="${BASH_REMATCH[3]}"
  IFS=', ' read -ra names <<<"${BASH_REMATCH[1]}"
  for name in "${names[@]}"; do
    read -ra COMP_WORDS <<<"$program"
    COMP_WORDS+=("$name")
    COMP_CWORD=1
    _dotveil_render
    printf '%s\n' "${COMPREPLY[@]}" | grep -qx -- "$name" ||
      { echo "$name of --help is not offered as an option"; failures=$((failures + 1)); }
    COMP_WORDS=("$program" x.png "$name" "")
    COMP_CWORD=3
    _dotveil_render
    offers="$(printf '%s\n' "${COMPREPLY[@]}" | sed '/^$/d' | sort | tr '\n' ' ' | sed 's/ $//')"
    if [[ -n "$takes_value" && "$offers" == "$depth_offers" ]]; then
      echo "after $name, which takes a value$takes_value, the depth inputs are offered"
      failures=$((failures + 1))
    elif [[ -z "$takes_value" && "$offers" != "$depth_offers" ]]; then
      echo "after the switch $name, [$offers] is offered instead of the depth inputs"
      failures=$((failures + 1))
    fi
  done
done < <("$program" --help | sed -n '/^Options:/,/^$/p')
[[ "$options_seen" -eq 1 ]] || { echo "no option list in $program --help"; failures=$((failures + 1)); }
exit $((failures > 0))

#!/bin/bash
# Every option that dotveil-render --help names is described in the OPTIONS list of its manual,
# docs/dotveil-render.md, from which its man page is made, and that list describes no option that
# the list of --help lacks. Run as: options_listed_test.sh MANUAL PROGRAM
set -u
export LC_ALL=C  # the same order of offers and options in every locale
manual="$1"
program="$2"
help="$("$program" --help)" || exit 1
listed="$(sed -n '/^# dotveil-render:/,/^# /p' "$manual" | sed -n '/^## OPTIONS/,/^## /p' |
  grep -oE -- '(^|, )`-{1,2}[a-z][a-z-]*' | grep -oE -- '-{1,2}[a-z][a-z-]*' | sort -u)"
[[ -n "$listed" ]] || { echo "no OPTIONS list of dotveil-render in $manual"; exit 1; }
missing=0
for option in $(grep -oE -- '(^|[][ ,(])-{1,2}[a-z][a-z-]*' <<<"$help" | grep -oE -- '-{1,2}[a-z][a-z-]*' | sort -u); do
  if ! grep -qx -- "$option" <<<"$listed"; then
    echo "$option is in --help but not in the manual's OPTIONS list"
    missing=1
  fi
done
offered="$(sed -n '/^Options:/,/^$/p' <<<"$help" |
  grep -oE -- '^  -{1,2}[a-z][a-z-]*(, -{1,2}[a-z][a-z-]*)*' | grep -oE -- '-{1,2}[a-z][a-z-]*')"
[[ -n "$offered" ]] || { echo "no option list in $program --help"; exit 1; }
for option in $listed; do
  if ! grep -qx -- "$option" <<<"$offered"; then
    echo "$option is in the manual's OPTIONS list but not in the option list of --help"
    missing=1
  fi
done
exit "$missing"

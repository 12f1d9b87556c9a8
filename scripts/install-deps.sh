#!/usr/bin/env bash
# Installs the Debian packages of the named sets of scripts/debian-packages.txt that are not
# installed yet: directly as root, through sudo when it needs no password, and otherwise prints
# the one line to run.
#   scripts/install-deps.sh SET...     e.g. scripts/install-deps.sh build test
set -euo pipefail
list="$(dirname "${BASH_SOURCE[0]}")/debian-packages.txt"

if [ $# -eq 0 ]; then
  echo "usage: scripts/install-deps.sh SET... (the sets of $list)" >&2
  exit 2
fi

# The packages of one set, one a line: every "SET:" line's words, comments left out.
packages_of() {
  awk -v set="$1" '
    { sub(/#.*/, "") }
    index($0, ":") {
      name = substr($0, 1, index($0, ":") - 1)
      gsub(/[[:space:]]/, "", name)
      if (name == set) {
        n = split(substr($0, index($0, ":") + 1), words, " ")
        for (i = 1; i <= n; i++) print words[i]
      }
    }' "$list"
}

wanted=()
for set in "$@"; do
  mapfile -t members < <(packages_of "$set")
  if [ ${#members[@]} -eq 0 ]; then
    echo "install-deps.sh: no set '$set' in $list" >&2
    exit 2
  fi
  wanted+=("${members[@]}")
done

missing=()
for package in $(printf '%s\n' "${wanted[@]}" | awk '!seen[$0]++'); do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q 'install ok installed'; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing missing packages: ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
if [ "$(id -u)" -eq 0 ]; then
  apt-get update
  apt-get install -y "${missing[@]}"
elif command -v sudo >/dev/null 2>&1 && sudo -n true 2>/dev/null; then
  sudo -n apt-get update
  sudo -n DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
else
  echo "Some packages are missing. Install them with:" >&2
  echo "  sudo apt-get install -y ${missing[*]}" >&2
  exit 1
fi

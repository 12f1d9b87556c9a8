#!/usr/bin/env bash
# Checks the Debian package on a fresh Debian root: debootstraps a minimal system of this
# machine's release (from the mirror this machine's own apt sources name), installs the .deb
# there with apt-get, runs the programs, removes the package with apt-get remove and checks that
# none of its files, and nothing else, is left behind.
#   scripts/check-deb.sh [PACKAGE.deb]
# Without a package it builds one (build/release, then cpack -G DEB). Needs root and debootstrap;
# exits 77 without them.
set -euo pipefail
root_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"

if [ "$(id -u)" -ne 0 ]; then
  echo "check-deb.sh: needs root (debootstrap and chroot)" >&2
  exit 77
fi
"$root_dir/scripts/install-deps.sh" build package
if ! command -v debootstrap >/dev/null 2>&1; then
  echo "check-deb.sh: needs debootstrap (apt-get install debootstrap)" >&2
  exit 77
fi

if [ $# -ge 1 ]; then
  package="$(realpath "$1")"
else
  cmake -S "$root_dir" -B "$root_dir/build/release" -DCMAKE_BUILD_TYPE=Release >/dev/null
  cmake --build "$root_dir/build/release" -j"$(nproc)"
  (cd "$root_dir/build/release" && cpack -G DEB >/dev/null)
  package="$(ls -t "$root_dir"/build/release/dotveil_*.deb | head -n 1)"
fi
echo "== package: $package"

fresh_script=check-deb.sh
source "$root_dir/scripts/fresh-root.sh"
work="$(mktemp -d /var/tmp/dotveil-check-deb.XXXXXX)"
trap 'fresh_root_remove "$work"' EXIT
fresh_root_make "$work" || exit 1
release="$fresh_release"
target="$fresh_target"
in_root() { fresh_in_root env LANG=C.UTF-8 "$@"; }
in_root apt-get update -qq

# Every path of the system but the package manager's own records, caches and logs, and the
# backups of the account files (/etc/passwd- ...) that the shadow tools leave when a dependency
# adds its system user (dbus does; Debian never removes such users).
snapshot() {
  in_root find / -xdev \( -path /proc -o -path /sys -o -path /dev -o -path /tmp -o -path /run \
    -o -path /var/lib/apt -o -path /var/lib/dpkg -o -path /var/cache -o -path /var/log \
    -o -path /etc/ld.so.cache -o -path /root -o -path /etc/passwd- -o -path /etc/group- \
    -o -path /etc/shadow- -o -path /etc/gshadow- \) -prune -o -print | sort
}
snapshot >"$work/before.txt"

failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

echo "== apt-get install ./$(basename "$package")"
cp "$package" "$target/tmp/"
in_root apt-get install -y -qq "/tmp/$(basename "$package")" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; exit 1; }
grep -E '^(Setting up|Unpacking) ' "$work/install.log" | sed 's/^/   /' | head -n 40

echo "== the programs"
for program in dotveil dotveil-render dotveil-headless; do
  version="$(in_root "$program" --version)" || fail "$program --version"
  echo "   $version"
done
in_root dotveil-render --help >/dev/null || fail "dotveil-render --help"
cp "$root_dir/tests/install/draw_sphere.txt" "$target/tmp/draw.txt"
in_root dotveil-headless --folder /root/Dotveil /tmp/draw.txt | sed 's/^/   /' ||
  fail "dotveil-headless --folder"
in_root dotveil-render --check /root/Dotveil/sphere.png /usr/share/dotveil/samples/SPHERE.PCX |
  sed 's/^/   /' || fail "the stereogram drawn in the fresh root does not show the sphere"
in_root sh -c 'cd /tmp && dotveil-render SPHERE.PCX -o /tmp/by-name.png' 2>/dev/null ||
  fail "dotveil-render of an installed sample by name"
# The user's working folder is theirs, not the package's: it goes before the comparison.
rm -rf "$target/root/Dotveil" "$target/tmp/by-name.png"

echo "== apt-get remove dotveil"
dpkg-deb -c "$package" | awk '{ print $NF }' | sed -E 's|^\./|/|; s|/$||' | grep -v '^/$' >"$work/files.txt"
in_root apt-get remove -y -qq dotveil >"$work/remove.log" 2>&1 || { cat "$work/remove.log"; exit 1; }
if in_root dpkg-query -W -f='${db:Status-Status}' dotveil 2>/dev/null | grep -qv '^not-installed$'; then
  fail "dpkg still knows dotveil: $(in_root dpkg-query -W -f='${db:Status-Status}' dotveil)"
fi
left=0
while read -r path; do
  if [ -e "$target$path" ] && ! grep -qxF "$path" "$work/before.txt"; then
    fail "left behind: $path"
    left=$((left + 1))
  fi
done <"$work/files.txt"
echo "   $(wc -l <"$work/files.txt") paths of the package, $left left behind"

# With the dependencies that came with it removed too, the system is as it was.
in_root apt-get autoremove --purge -y -qq >"$work/autoremove.log" 2>&1 ||
  { cat "$work/autoremove.log"; exit 1; }
snapshot >"$work/after.txt"
if ! diff "$work/before.txt" "$work/after.txt" >"$work/diff.txt"; then
  fail "the system differs from before the installation:"
  sed 's/^/   /' "$work/diff.txt" | head -n 40 >&2
else
  echo "   after apt-get autoremove --purge the system's files are as before the installation"
fi

if [ "$failures" -ne 0 ]; then
  echo "check-deb.sh: $failures checks failed" >&2
  exit 1
fi
echo "check-deb.sh: the package installs, runs and is removed without leftovers on a fresh $release"

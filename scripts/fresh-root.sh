# Shared by scripts/check-deb.sh and scripts/check-fresh.sh (sourced, not run): a fresh minimal
# Debian root of this machine's release, debootstrapped from the mirror this machine's own apt
# sources name, with the file systems its programs need mounted, a command to run in it, and its
# removal. The caller sets fresh_script (its name, for messages) and needs root and debootstrap.

# The first mirror this machine's apt sources use for the release $1 (one-line or deb822).
fresh_root_mirror() {
  local release="$1"
  {
    grep -hE '^[[:space:]]*deb[[:space:]]' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 's/\[[^]]*\]//' | awk -v suite="$release" '$3 == suite { print $2 }'
    awk -v suite="$release" '
      function flush() { if (is_deb && has_suite && uri != "") print uri; is_deb = has_suite = 0; uri = "" }
      /^[[:space:]]*$/ { flush(); next }
      tolower($1) == "types:" { for (i = 2; i <= NF; i++) if ($i == "deb") is_deb = 1 }
      tolower($1) == "suites:" { for (i = 2; i <= NF; i++) if ($i == suite) has_suite = 1 }
      tolower($1) == "uris:" { uri = $2 }
      END { flush() }' /etc/apt/sources.list.d/*.sources 2>/dev/null
  } | head -n 1
}

# Debootstraps a minbase root of this machine's release into $1/root (the work folder $1 keeps
# the log) and mounts /proc there. Sets fresh_release and fresh_target.
fresh_root_make() {
  local work="$1" mirror
  . /etc/os-release
  fresh_release="$VERSION_CODENAME"
  mirror="$(fresh_root_mirror "$fresh_release")"
  if [ -z "$mirror" ]; then
    echo "$fresh_script: this machine's apt sources name no mirror for $fresh_release" >&2
    return 1
  fi
  fresh_target="$work/root"
  echo "== debootstrap $fresh_release (minbase) into $fresh_target"
  debootstrap --variant=minbase "$fresh_release" "$fresh_target" "$mirror" >"$work/debootstrap.log" 2>&1 ||
    { tail -n 20 "$work/debootstrap.log"; return 1; }
  mount -t proc proc "$fresh_target/proc"
}

# Also mounts what a browser in the root wants: /sys, read only, and shared memory, each a file
# system of its own (nothing of this machine's /dev is bound in).
fresh_root_mount_devices() {
  mount -t sysfs -o ro sysfs "$fresh_target/sys"
  mkdir -p "$fresh_target/dev/shm"
  mount -t tmpfs -o mode=1777 tmpfs "$fresh_target/dev/shm"
}

# Runs a command in the root as root, with a bare environment: no LANG, as on a fresh machine.
fresh_in_root() {
  chroot "$fresh_target" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root \
    DEBIAN_FRONTEND=noninteractive "$@"
}

# Ends every process still running inside the root (a browser a test left behind would keep its
# file systems busy): those whose root folder is the root's, each by its id.
fresh_root_stop_processes() {
  local entry
  for entry in /proc/[0-9]*; do
    [ "$(readlink "$entry/root" 2>/dev/null)" = "$fresh_target" ] && kill -KILL "${entry#/proc/}" 2>/dev/null
  done
  return 0
}

# Unmounts what this file mounted in the root, once nothing runs there any more.
fresh_root_unmount() {
  [ -n "${fresh_target:-}" ] || return 0
  fresh_root_stop_processes
  sleep 1
  local mount_point
  for mount_point in dev/shm sys proc; do
    umount "$fresh_target/$mount_point" 2>/dev/null || true
  done
}

# Unmounts what is mounted in the root and removes the work folder $1, but only once nothing is
# mounted under it any more.
fresh_root_remove() {
  local work="$1"
  fresh_root_unmount
  if [ -n "${fresh_target:-}" ] && findmnt -rn -o TARGET | grep -qF "$fresh_target/"; then
    echo "$fresh_script: file systems are still mounted under $fresh_target; it is left in place" >&2
    return 0
  fi
  rm -rf "$work"
}

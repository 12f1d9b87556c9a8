# Sourced by the scripts that draw and measure the look of the pictures (compare-look.sh,
# make-look-figure.sh): installs the look's packages, builds dotveil-render and
# dotveil-lookmeasure in BUILD_DIR (default build/release, configured as a Release tree if it is
# not one yet; DOTVEIL_BUILD_JOBS jobs, default every core) and sets root, build, render and
# measure. look_tools_need NAME TOOL... ends the script with one line naming a missing tool.
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
build="${1:-$root/build/release}"
"$root/scripts/install-deps.sh" look
if [ ! -f "$build/CMakeCache.txt" ]; then
  cmake -S "$root" -B "$build" -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build "$build" -j"${DOTVEIL_BUILD_JOBS:-$(nproc)}" \
  --target dotveil-render dotveil-lookmeasure >/dev/null
build="$(cd "$build" && pwd)"
render="$build/bin/dotveil-render"
measure="$build/bin/dotveil-lookmeasure"

look_tools_need() {
  local name="$1" tool
  shift
  for tool in "$render" "$measure" "$@"; do
    command -v "$tool" >/dev/null || { echo "$name: $tool is missing" >&2; exit 1; }
  done
}

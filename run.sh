#!/usr/bin/env bash
# Builds Dotveil (Release), lays out its working folder work/ and starts it there. Installs the
# Debian packages the build needs first, when they are missing.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
cd "$root"

scripts/install-deps.sh cmake g++ pkg-config libsdl2-dev libpng-dev zlib1g-dev libgtest-dev \
  libbenchmark-dev console-setup-linux

cmake -S . -B build/release -DCMAKE_BUILD_TYPE=Release
# Only what a user runs: the programs and their data files (./test.sh builds the tests).
cmake --build build/release -j"$(nproc)" --target dotveil dotveil-headless dotveil-render \
  dotveil_program_data dotveil_samples

# work/ is the user's folder: the program's data files are refreshed every time, the samples
# are only added where missing, and nothing else in it is touched.
shopt -s nullglob
mkdir -p work
data_files=(build/release/data/*.dat)
if [ ${#data_files[@]} -eq 0 ]; then
  echo "run.sh: the build made no data files in build/release/data" >&2
  exit 1
fi
cp -f "${data_files[@]}" work/
for sample in build/release/data/samples/*; do
  name="$(basename "$sample")"
  if [ -f "$sample" ] && [ ! -e "work/$name" ]; then
    cp "$sample" "work/$name"
  fi
done

cd work
exec ../build/release/bin/dotveil "$@"

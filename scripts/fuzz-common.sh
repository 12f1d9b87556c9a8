# Shared by scripts/fuzz.sh and scripts/fuzz-long.sh (sourced, not run): the list of fuzz
# targets, the check that clang can build them, the build itself, and the longest input worth
# trying for each target.

# Every fuzz target, by the name of its entry (the list is fuzz/targets.txt).
fuzz_all_targets="$(grep -v '^#' fuzz/targets.txt | tr '\n' ' ')"

# Succeeds when clang++ and its fuzzer runtime are there; otherwise prints why (prefixed by the
# calling script's name, $1) and fails.
fuzz_toolchain_ready() {
  local script="$1"
  # Where packages can be installed, the fuzz set is; otherwise what is missing is said below.
  scripts/install-deps.sh fuzz >/dev/null 2>&1 || true
  if ! command -v clang++ >/dev/null 2>&1; then
    echo "$script: clang++ is not installed; fuzzing skipped"
    return 1
  fi
  local probe_dir status=0
  probe_dir="$(mktemp -d)"
  printf 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char*, unsigned long) { return 0; }\n' \
    >"$probe_dir/probe.cpp"
  if ! clang++ -fsanitize=fuzzer,address,undefined "$probe_dir/probe.cpp" -o "$probe_dir/probe" \
    >/dev/null 2>&1; then
    echo "$script: clang's fuzzer runtime (libclang-rt-14-dev) is missing; fuzzing skipped"
    status=1
  fi
  rm -rf "$probe_dir"
  return "$status"
}

# Configures and builds the given targets (names of entries) in the build folder $1 with
# libFuzzer, AddressSanitizer and UndefinedBehaviorSanitizer, the whole program instrumented.
# The build log stays in $1/build.log and is printed when the build fails.
fuzz_build() {
  local build="$1" jobs="$2" launcher=()
  shift 2
  # Through ccache where it is installed, paths taken from the source root (as ./test.sh does).
  if command -v ccache >/dev/null; then
    export CCACHE_BASEDIR="$PWD" CCACHE_NOHASHDIR=true
    launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache)
  fi
  cmake -S . -B "$build" -DCMAKE_CXX_COMPILER=clang++ -DCMAKE_BUILD_TYPE= "${launcher[@]}" \
    -DCMAKE_CXX_FLAGS="-O1 -g -fno-omit-frame-pointer -fsanitize=fuzzer-no-link,address,undefined -fno-sanitize-recover=all" \
    -DCMAKE_EXE_LINKER_FLAGS="-fsanitize=address,undefined" \
    -DDOTVEIL_BUILD_FUZZERS=ON -DDOTVEIL_BUILD_SDL=OFF -DDOTVEIL_BUILD_BENCHMARKS=OFF >/dev/null
  cmake --build "$build" -j"$jobs" --target $(printf 'fuzz_%s ' "$@") >"$build/build.log" 2>&1 \
    || { cat "$build/build.log"; return 1; }
}

# The longest input worth trying: a whole file of the largest kind the target reads.
fuzz_max_len_of() {
  case "$1" in
    depth_plane) echo 64647 ;;
    banner) echo 16589 ;;
    title) echo 7969 ;;
    # Past the 64 KiB chunk in which the PCX reader takes its file.
    pcx_picture) echo 140000 ;;
    # A whole 640 x 480 stereogram of random dots.
    stereogram_check) echo 262144 ;;
    png_depth_map) echo 65536 ;;
    *) echo 4096 ;;
  esac
}

# The folders a target reads its inputs from: the working corpus $2 first (new inputs go
# there), then the seeds and the stored regressions of the source tree.
fuzz_inputs_of() {
  local target="$1" work="$2"
  echo "$work"
  echo "fuzz/corpus/$target"
  [ -d "fuzz/regressions/$target" ] && echo "fuzz/regressions/$target"
  return 0
}

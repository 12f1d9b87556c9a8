#!/usr/bin/env bash
# Builds the C libraries of the web page with Debian's emscripten: zlib, minizip, libpng,
# libjpeg-turbo, libdeflate, utf8cpp's headers and assimp (its OBJ, STL, PLY, glTF/GLB, 3MF and OFF
# importers only), as static libraries with their headers, pkg-config files and CMake packages in
# one prefix, build/web-libs/. The sources are Debian's source packages of the versions installed
# here for the native build, fetched once into build/web-sources/ through a source list of the
# build's own (made from the machine's Debian entries; the machine's apt sources are not touched)
# and unpacked by dpkg-source, which checks them against their .dsc. A second run does nothing
# for what is already there. What a whole run fetched and built is kept in the user's cache
# (${XDG_CACHE_HOME:-~/.cache}/dotveil/web-libs), and a clone with none of its own starts from
# it, its paths moved to the clone's own: a clean clone builds nothing that another has built.
#   scripts/build-web-libs.sh
# Prints one line per library; on a failure, one line naming the library and its log.
set -euo pipefail
root="$(cd "$(dirname "${BASH_SOURCE[0]}")/.." && pwd)"
sources="$root/build/web-sources"
prefix="$root/build/web-libs"
stamps="$prefix/.stamps"
logs="$prefix/.logs"
work="$prefix/.build"
jobs="${DOTVEIL_BUILD_JOBS:-$(nproc)}"
max_jobs=6
[ "$jobs" -gt "$max_jobs" ] && jobs=$max_jobs
archive_keyring=/usr/share/keyrings/debian-archive-keyring.gpg
developer_keyring=/usr/share/keyrings/debian-keyring.gpg

# The libraries in the order they are built (each after what it uses): name, Debian source
# package, the native -dev package whose installed version is the one to fetch.
libraries=(
  "zlib zlib zlib1g-dev"
  "minizip minizip libminizip-dev"
  "libpng libpng1.6 libpng-dev"
  "libjpeg-turbo libjpeg-turbo libturbojpeg0-dev"
  "libdeflate libdeflate libdeflate-dev"
  "utf8cpp utfcpp libutfcpp-dev"
  "assimp assimp libassimp-dev"
)

fail() {
  echo "build-web-libs.sh: $*" >&2
  exit 1
}

for tool in emcc emar emcmake emconfigure emmake cmake apt-get apt-cache dpkg-source dpkg-deb \
  dpkg-query; do
  command -v "$tool" >/dev/null 2>&1 || fail "$tool is missing (Debian packages emscripten, dpkg-dev)"
done
cache="${XDG_CACHE_HOME:-$HOME/.cache}/dotveil/web-libs"

# The cache taken into a prefix and sources that have none yet: the paths of the folder the
# cache was made in, written into the libraries' pkg-config and CMake files, become this one's.
restore_cache() {
  [ -f "$cache/made-in" ] && [ ! -d "$stamps" ] && [ ! -d "$sources" ] || return 0
  local made_in
  made_in="$(cat "$cache/made-in")"
  mkdir -p "$root/build"
  cp -a "$cache/web-libs" "$prefix" && cp -a "$cache/web-sources" "$sources" || {
    rm -rf "$prefix" "$sources"
    return 0
  }
  if [ "$made_in" != "$root" ]; then
    grep -rlIF --exclude-dir=.build "$made_in" "$prefix" | while read -r file; do
      sed -i "s#$made_in#$root#g" "$file"
    done
  fi
  echo "build-web-libs.sh: started from the cache of an earlier build ($cache)" >&2
}

# What this run fetched and built, into the cache in one move (the work trees left out).
save_cache() {
  local parent fresh
  parent="$(dirname "$cache")"
  mkdir -p "$parent" || return 0
  fresh="$(mktemp -d "$parent/.web-libs.XXXXXX")" || return 0
  if cp -a "$sources" "$fresh/web-sources" && mkdir "$fresh/web-libs" &&
    tar -C "$prefix" --exclude=./.build -cf - . | tar -C "$fresh/web-libs" -xf - &&
    echo "$root" >"$fresh/made-in"; then
    rm -rf "$cache.old"
    [ -d "$cache" ] && mv "$cache" "$cache.old"
    mv "$fresh" "$cache" && rm -rf "$cache.old"
  else
    rm -rf "$fresh"
  fi
}

restore_cache
mkdir -p "$sources" "$stamps" "$logs" "$work"
# Emscripten's Node tools find their modules here.
export NODE_PATH=/usr/share/nodejs

# ---- The build's own source list --------------------------------------------------------------

# The machine's Debian entries (one-line .list files and deb822 .sources files that apt reads),
# as "URI SUITE COMPONENT..." lines. Entries signed by another key than Debian's archive key are
# left out: everything fetched here is checked against Debian's archive key.
machine_debian_entries() {
  local files=()
  [ -f /etc/apt/sources.list ] && files+=(/etc/apt/sources.list)
  local f
  for f in /etc/apt/sources.list.d/*.list; do [ -f "$f" ] && files+=("$f"); done
  [ ${#files[@]} -gt 0 ] && awk '
    /^[ \t]*(deb|deb-src)[ \t]/ {
      line = $0; sub(/#.*/, "", line); opts = ""
      if (match(line, /\[[^]]*\]/)) { opts = substr(line, RSTART + 1, RLENGTH - 2); line = substr(line, 1, RSTART - 1) " " substr(line, RSTART + RLENGTH) }
      if (opts ~ /signed-by=/ && opts !~ /signed-by=[^ ]*debian-archive-/) next
      n = split(line, w, /[ \t]+/); out = ""
      for (i = 1; i <= n; i++) if (w[i] != "") out = out (out == "" ? "" : " ") w[i]
      sub(/^[^ ]+ /, "", out); print out
    }' "${files[@]}"
  for f in /etc/apt/sources.list.d/*.sources; do
    [ -f "$f" ] || continue
    awk '
      function flush(   u, s, nu, ns, i, j) {
        if (types ~ /(^| )deb( |$)|deb-src/ && enabled !~ /^(no|false)$/ &&
            (signed == "" || signed ~ /^[^ ]*debian-archive-[^ ]*$/)) {
          nu = split(uris, u, / +/); ns = split(suites, s, / +/)
          for (i = 1; i <= nu; i++) for (j = 1; j <= ns; j++)
            if (u[i] != "" && s[j] != "") print u[i] " " s[j] (comps == "" ? "" : " " comps)
        }
        types = uris = suites = comps = signed = enabled = ""; field = ""
      }
      /^[ \t]*#/ { next }
      /^[ \t]*$/ { flush(); next }
      /^[ \t]/ { if (field == "signed-by") signed = signed " inline"; next }
      {
        field = tolower(substr($0, 1, index($0, ":") - 1)); value = substr($0, index($0, ":") + 1)
        gsub(/^[ \t]+|[ \t]+$/, "", value); gsub(/[ \t]+/, " ", value)
        if (field == "types") types = value; else if (field == "uris") uris = value
        else if (field == "suites") suites = value; else if (field == "components") comps = value
        else if (field == "signed-by") signed = value; else if (field == "enabled") enabled = tolower(value)
      }
      END { flush() }' "$f"
  done
}

apt_options=(-o "Dir::Etc::sourcelist=$sources/sources.list" -o Dir::Etc::sourceparts=-
  -o "Dir::State::Lists=$sources/lists" -o "Dir::Cache=$sources/cache"
  -o "Dir::State::status=/var/lib/dpkg/status" -o APT::Sandbox::User=root)
indexes_ready="$sources/lists/fetched-by-run-$$"

# Writes the source list (source and binary indexes of the machine's Debian suites, all checked
# against Debian's archive key) and fetches its indexes, once per run.
update_indexes() {
  [ -f "$indexes_ready" ] && return 0
  [ -f "$archive_keyring" ] || fail "Debian's archive keyring is missing (Debian package debian-archive-keyring)"
  local entries
  entries="$(machine_debian_entries | sort -u)"
  [ -n "$entries" ] || fail "the machine's apt configuration names no Debian suite to fetch sources from"
  {
    echo "# Made by scripts/build-web-libs.sh from the machine's apt configuration."
    while read -r uri suite comps; do
      echo "deb-src [signed-by=$archive_keyring] $uri $suite $comps"
      echo "deb [signed-by=$archive_keyring] $uri $suite $comps"
    done <<<"$entries"
  } >"$sources/sources.list"
  mkdir -p "$sources/lists/partial" "$sources/cache/archives/partial"
  apt-get "${apt_options[@]}" update >"$logs/apt-update.log" 2>&1 ||
    fail "fetching the package indexes failed (log: $logs/apt-update.log)"
  rm -f "$sources"/lists/fetched-by-run-*
  touch "$indexes_ready"
}

upstream_of() { # a Debian version without its epoch and Debian revision
  local v="${1#*:}"
  echo "${v%-*}"
}

# The source versions to try for PACKAGE: the NATIVE version first, then the other Debian
# revisions of the same upstream version (newest first), for a mirror that keeps only the latest.
candidate_versions() {
  local package="$1" native="$2" versions v
  versions="$(apt-cache "${apt_options[@]}" showsrc "$package" 2>/dev/null |
    sed -n "s/^Version: //p" | sort -u)"
  if [ -z "$native" ]; then
    echo "$versions" | sort -rV | head -n 1
    return
  fi
  echo "$native"
  while read -r v; do
    [ -n "$v" ] && [ "$v" != "$native" ] && [ "$(upstream_of "$v")" = "$(upstream_of "$native")" ] &&
      echo "$v"
  done <<<"$versions" | sort -rV
}

# Unpacks the fetched .dsc into DIR: dpkg-source checks every file against the checksums of the
# .dsc (whose own checksum apt checked against the signed Sources index), and its signature too
# when Debian's developer keyring is installed.
unpack_source() {
  local dsc="$1" dir="$2" log="$3" check=()
  [ -f "$developer_keyring" ] && check=(--require-valid-signature)
  rm -rf "$dir"
  dpkg-source "${check[@]}" -x "$dsc" "$dir" >>"$log" 2>&1
}

# Fetches NAME's source package once into build/web-sources/NAME/src and prints its version.
# A header-only library whose source the mirror cannot serve is taken from its -dev package
# (the same headers, checked against the signed Packages index).
fetch_source() {
  local name="$1" package="$2" dev="$3" dir="$sources/$1" native got="" v
  native="$(dpkg-query -W -f='${source:Version}' "$dev" 2>/dev/null || true)"
  if [ -f "$dir/version" ] && [ -d "$dir/src" ] && [ "$(head -n 1 "$dir/version")" = "native=$native" ]; then
    sed -n 's/^fetched=//p' "$dir/version"
    return 0
  fi
  update_indexes
  local log="$logs/$name-fetch.log"
  : >"$log"
  rm -rf "$dir"
  mkdir -p "$dir/download"
  for v in $(candidate_versions "$package" "$native"); do
    if (cd "$dir/download" && apt-get "${apt_options[@]}" source --download-only "$package=$v") \
      >>"$log" 2>&1; then
      got="$v"
      unpack_source "$dir/download/${package}_${v#*:}.dsc" "$dir/src" "$log" ||
        fail "$name: the source package $package $v does not match its .dsc (log: $log)"
      if declare -F "prepare_$name" >/dev/null; then
        (cd "$dir/src" && "prepare_$name") >>"$log" 2>&1 || fail "$name: preparing its source failed (log: $log)"
      fi
      break
    fi
  done
  if [ -z "$got" ] && [ "$name" = utf8cpp ]; then
    v="$(apt-cache "${apt_options[@]}" show "$dev" 2>/dev/null | sed -n 's/^Version: //p' | head -n 1)"
    if [ -n "$v" ] && (cd "$dir/download" && apt-get "${apt_options[@]}" download "$dev=$v") \
      >>"$log" 2>&1; then
      got="$v (headers of $dev)"
      mkdir -p "$dir/src"
      dpkg-deb -x "$dir/download/${dev}_${v#*:}_"*.deb "$dir/src" >>"$log" 2>&1 ||
        fail "$name: $dev $v does not unpack (log: $log)"
    fi
  fi
  [ -n "$got" ] || fail "$name: no source of $package ${native:-} could be fetched (log: $log)"
  printf 'native=%s\nfetched=%s\n' "$native" "$got" >"$dir/version"
  echo "$got"
}

# ---- Building ---------------------------------------------------------------------------------

# The CMake settings every library's emscripten build shares: a static release build that finds
# what it uses in the prefix only.
cmake_common=(-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=OFF "-DCMAKE_INSTALL_PREFIX=$prefix"
  -DCMAKE_INSTALL_LIBDIR=lib "-DCMAKE_PREFIX_PATH=$prefix" "-DCMAKE_FIND_ROOT_PATH=$prefix")
export PKG_CONFIG_LIBDIR="$prefix/lib/pkgconfig"

cmake_build() { # SOURCE BUILD_DIR [cmake options...]: configure, build and install
  local src="$1" bin="$2"
  shift 2
  emcmake cmake -S "$src" -B "$bin" "${cmake_common[@]}" "$@" &&
    cmake --build "$bin" -j"$jobs" && cmake --install "$bin"
}

build_zlib() {
  local src="$1" bin="$2"
  mkdir -p "$bin" && cd "$bin" &&
    CFLAGS="-O2" emconfigure "$src/configure" --static --prefix="$prefix" --libdir="$prefix/lib" &&
    emmake make -j"$jobs" libz.a && emmake make install
}

build_minizip() {
  # Debian builds minizip's library from unzip.c, zip.c and ioapi.c; the same here, with
  # emscripten's 64-bit file calls.
  local src="$1" bin="$2" f
  mkdir -p "$bin" "$prefix/include/minizip" "$prefix/lib/pkgconfig" && cd "$bin" &&
    for f in ioapi unzip zip; do
      emcc -O2 -DUSE_FILE32API -I"$prefix/include" -c "$src/$f.c" -o "$f.o" || return 1
    done &&
    emar rcs libminizip.a ioapi.o unzip.o zip.o &&
    cp libminizip.a "$prefix/lib/" &&
    cp "$src/ioapi.h" "$src/unzip.h" "$src/zip.h" "$src/crypt.h" "$prefix/include/minizip/" &&
    sed -e "s|@prefix@|$prefix|" -e "s|@exec_prefix@|$prefix|" -e "s|@libdir@|$prefix/lib|" \
      -e "s|@includedir@|$prefix/include|" -e "s|@PACKAGE_VERSION@|$(upstream_of "$3")|" \
      "$src/minizip.pc.in" >"$prefix/lib/pkgconfig/minizip.pc"
}

build_libpng() {
  cmake_build "$1" "$2" -DPNG_SHARED=OFF -DPNG_STATIC=ON -DPNG_TESTS=OFF -DPNG_EXECUTABLES=OFF \
    -DPNG_HARDWARE_OPTIMIZATIONS=OFF -DSKIP_INSTALL_EXECUTABLES=ON -DSKIP_INSTALL_PROGRAMS=ON
}

build_libjpeg-turbo() {
  # No SIMD: its code is x86 and Arm assembly. Its own install rules take a relative library
  # folder as relative to the working folder, so it is given in full. The sizes of size_t and unsigned long on wasm32
  # are given, as CMake's probe of them runs wrongly under emscripten.
  cmake_build "$1" "$2" -DHAVE_SIZE_T=TRUE -DSIZE_T=4 -DHAVE_UNSIGNED_LONG=TRUE -DUNSIGNED_LONG=4 \
    -DENABLE_SHARED=OFF -DENABLE_STATIC=ON -DWITH_SIMD=OFF -DREQUIRE_SIMD=OFF \
    -DWITH_TURBOJPEG=ON -DWITH_JAVA=OFF "-DCMAKE_INSTALL_LIBDIR=$prefix/lib"
}

build_libdeflate() {
  # Only the library: the gzip programs are not needed.
  local src="$1" bin="$2"
  rm -rf "$bin" && cp -r "$src" "$bin" && cd "$bin" &&
    emmake make -j"$jobs" CC=emcc AR=emar DISABLE_SHARED=1 CFLAGS=-O2 libdeflate.a &&
    mkdir -p "$prefix/include" "$prefix/lib/pkgconfig" &&
    cp libdeflate.a "$prefix/lib/" && cp libdeflate.h "$prefix/include/" &&
    sed -e "s|@PREFIX@|$prefix|" -e "s|@LIBDIR@|$prefix/lib|" -e "s|@INCDIR@|$prefix/include|" \
      -e "s|@VERSION@|$(upstream_of "$3")|" libdeflate.pc.in >"$prefix/lib/pkgconfig/libdeflate.pc"
}

build_utf8cpp() {
  # Headers only, where Debian puts them (include/utf8cpp).
  local src="$1" headers
  headers="$(find "$src" -path '*/source/utf8.h' -o -path '*/include/utf8cpp/utf8.h' | head -n 1)"
  [ -n "$headers" ] || return 1
  mkdir -p "$prefix/include/utf8cpp" && cp -r "$(dirname "$headers")/." "$prefix/include/utf8cpp/"
}

prepare_assimp() {
  # Debian's packaging makes glTF's Draco decompression a required library; the page has no
  # Draco, so that one patch is taken back.
  patch -R -p1 <debian/patches/use-system-libdraco.patch
}

build_assimp() {
  # With exceptions on: its importers report a bad file by throwing inside the library, which
  # must come back as an error rather than end the page. Compiled with -pthread, so that the
  # studio's threaded module (shared memory) links it as the single-threaded one does.
  local src="$1" bin="$2" importer importers=(OBJ STL PLY GLTF 3MF OFF) options=()
  for importer in "${importers[@]}"; do options+=("-DASSIMP_BUILD_${importer}_IMPORTER=ON"); done
  cmake_build "$src" "$bin" -DASSIMP_BUILD_ALL_IMPORTERS_BY_DEFAULT=OFF "${options[@]}" \
    -DASSIMP_NO_EXPORT=ON -DASSIMP_BUILD_ALL_EXPORTERS_BY_DEFAULT=OFF \
    -DASSIMP_BUILD_ASSIMP_TOOLS=OFF -DASSIMP_BUILD_TESTS=OFF -DASSIMP_BUILD_SAMPLES=OFF \
    -DASSIMP_BUILD_ZLIB=OFF -DASSIMP_BUILD_DRACO=OFF -DASSIMP_WARNINGS_AS_ERRORS=OFF \
    -DASSIMP_INJECT_DEBUG_POSTFIX=OFF -DASSIMP_IGNORE_GIT_HASH=ON -DASSIMP_INSTALL_PDB=OFF \
    "-DCMAKE_C_FLAGS=-pthread" "-DCMAKE_CXX_FLAGS=-fexceptions -pthread -I$prefix/include/utf8cpp" \
    "-DZLIB_ROOT=$prefix"
}

emcc_version="$(emcc --version 2>/dev/null | head -n 1)"
rebuilt=0
for entry in "${libraries[@]}"; do
  read -r name package dev <<<"$entry"
  version="$(fetch_source "$name" "$package" "$dev")" || exit 1
  native="$(sed -n 's/^native=//p' "$sources/$name/version")"
  shown="$version"
  [ -n "$native" ] && [ "$native" != "$version" ] &&
    shown="$version (the native $native could not be fetched)"
  # A library is built again when its source, its recipe or the compiler changes, and so is
  # everything built after it.
  recipe="$(printf '%s\n%s\n%s\n' "$version" "$emcc_version" "$(declare -f "build_$name")" |
    sha256sum | cut -d' ' -f1)"
  if [ "$rebuilt" = 0 ] && [ "$(cat "$stamps/$name" 2>/dev/null)" = "$recipe" ]; then
    echo "build-web-libs.sh: $name $shown: already there"
    continue
  fi
  rebuilt=1
  # Built afresh: a tree left from another recipe (or another checkout's folder) is not reused.
  rm -rf "$stamps/$name" "${work:?}/$name"
  log="$logs/$name.log"
  if ! ("build_$name" "$sources/$name/src" "$work/$name" "$version") >"$log" 2>&1; then
    fail "$name failed to build (log: $log)"
  fi
  echo "$recipe" >"$stamps/$name"
  echo "build-web-libs.sh: $name $shown: built"
done

# Kept for the next clone when anything was built or fetched afresh.
[ "$rebuilt" = 1 ] || [ ! -f "$cache/made-in" ] && save_cache
exit 0

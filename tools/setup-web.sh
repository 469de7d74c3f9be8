#!/usr/bin/env bash
# Prepares the web build: installs Debian's Emscripten and the tools around it, then builds the
# game's libraries for WebAssembly from Debian's own sources into a local prefix (build-web-deps/).
# Each library is skipped when it is already in the prefix, so a second run costs nothing.
#
# Everything comes from Debian: the compiler from its package, the libraries through `apt-get
# source` (the machine's apt sources gain matching deb-src lines when they have none). Nothing else
# is downloaded.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
prefix=${STICKBOX_WEB_DEPS:-$root/build-web-deps}
src=$prefix/src
jobs=${STICKBOX_JOBS:-6}

packages=(emscripten nodejs tcl dpkg-dev nlohmann-json3-dev googletest python3 fonttools pkg-config)
if [ "${1:-}" = "--browser" ]; then
  packages+=(chromium)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Source archives: one deb-src entry for every deb entry the machine already has, same places.
need_src_lines() {
  ! grep -rqsE '^(deb-src |Types:.*deb-src)' /etc/apt/sources.list /etc/apt/sources.list.d/
}

if [ ${#missing[@]} -gt 0 ] || need_src_lines; then
  if [ "$(id -u)" -ne 0 ]; then
    echo "The web build needs root once, to install ${missing[*]:-nothing} and list Debian's source archives." >&2
    echo "Run: sudo $0" >&2
    exit 1
  fi
  if need_src_lines; then
    out=/etc/apt/sources.list.d/stickbox-deb-src.sources
    : >"$out.tmp"
    for f in /etc/apt/sources.list.d/*.sources; do
      [ -e "$f" ] || continue
      # deb822: copy each stanza that has Types: deb, with the type changed.
      awk 'BEGIN { RS=""; ORS="\n\n" }
           { n = split($0, line, "\n"); keep = 0; out = ""
             for (i = 1; i <= n; i++) {
               if (line[i] ~ /^Types:/) {
                 if ((" " line[i] " ") ~ / deb /) keep = 1
                 line[i] = "Types: deb-src"
               }
               out = out line[i] "\n"
             }
             if (keep) printf "%s\n", out }' "$f" >>"$out.tmp"
    done
    if [ -s "$out.tmp" ]; then mv "$out.tmp" "$out"; else rm -f "$out.tmp"; fi
    for f in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
      [ -e "$f" ] || continue
      grep -E '^deb ' "$f" | sed 's/^deb /deb-src /' >>"$out.list.tmp" || true
    done
    if [ -s "$out.list.tmp" ]; then mv "$out.list.tmp" "${out%.sources}.list"; else rm -f "$out.list.tmp"; fi
    if need_src_lines; then
      echo "No deb or deb-src entries found in the apt sources: cannot fetch Debian's sources." >&2
      exit 1
    fi
    echo "Added deb-src entries matching the configured apt sources."
  fi
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  if [ ${#missing[@]} -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt-get install -y -qq --no-install-recommends "${missing[@]}"
  fi
fi

# Debian's Emscripten finds its JavaScript tools (acorn) only with this set.
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-$prefix/em-cache}
mkdir -p "$src" "$prefix/stamps" "$EM_CACHE"
if [ ! -e "$EM_CACHE/sysroot" ] && [ -d /usr/share/emscripten/cache ]; then
  # The packaged cache is read-only; a copy of it lets emcc add the libraries it builds on demand.
  cp -a /usr/share/emscripten/cache/. "$EM_CACHE/"
fi

fetch() { # fetch SOURCE_PACKAGE -> prints the unpacked folder
  local pkg=$1
  local dir
  dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  if [ -z "$dir" ]; then
    (cd "$src" && apt-get source -qq "$pkg" >/dev/null 2>&1) || {
      echo "apt-get source $pkg failed: are Debian's source archives listed?" >&2
      exit 1
    }
    dir=$(find "$src" -maxdepth 1 -type d -name "$pkg-[0-9]*" | head -1)
  fi
  echo "$dir"
}

build() { # build NAME SOURCE_PACKAGE|DIR [cmake args...]
  local name=$1 dir=$2
  shift 2
  if [ -e "$prefix/stamps/$name" ]; then
    return
  fi
  [ -d "$dir" ] || dir=$(fetch "$dir")
  [ -n "$dir" ] || exit 1
  echo "web deps: building $name"
  local b=$prefix/build/$name
  rm -rf "$b"
  emcmake cmake -S "$dir" -B "$b" -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DCMAKE_FIND_ROOT_PATH="$prefix" -DCMAKE_PREFIX_PATH="$prefix" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_C_FLAGS="-fexceptions" -DCMAKE_CXX_FLAGS="-fexceptions" "$@" >"$b.log" 2>&1 &&
    cmake --build "$b" -j"$jobs" >>"$b.log" 2>&1 &&
    cmake --install "$b" >>"$b.log" 2>&1 || {
    tail -n 40 "$b.log" >&2
    echo "web deps: $name failed (log: $b.log)" >&2
    exit 1
  }
  touch "$prefix/stamps/$name"
}

start=$SECONDS
mkdir -p "$prefix/build"

build sdl2 libsdl2 -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_THREADS=OFF -DSDL_TEST=OFF \
  -DSDL2_DISABLE_SDL2MAIN=ON

build sdl2_image libsdl2-image -DSDL2IMAGE_VENDORED=OFF -DSDL2IMAGE_SAMPLES=OFF \
  -DSDL2IMAGE_BACKEND_STB=ON -DSDL2IMAGE_PNG=ON -DSDL2IMAGE_JPG=ON -DSDL2IMAGE_SVG=ON \
  -DSDL2IMAGE_AVIF=OFF -DSDL2IMAGE_JXL=OFF -DSDL2IMAGE_TIF=OFF -DSDL2IMAGE_WEBP=OFF \
  -DSDL2IMAGE_DEPS_SHARED=OFF
# Its installed config still looks for libpng and libjpeg although stb decodes both here.
for f in "$prefix"/lib/cmake/SDL2_image/SDL2_imageConfig.cmake; do
  [ -e "$f" ] && sed -i -E 's/^(\s*set\(SDL2IMAGE_(PNG|JPG)\s+)ON\)/\1OFF)/' "$f"
done

# Shared sandbox links are deflated, and freetype reads its compressed fonts with the same zlib
# (its own copy would clash with it at the link). Debian's zlib source lacks
# the Windows resource its CMake file names, so its C files are compiled by hand, as sqlite3's are.
if [ ! -e "$prefix/stamps/zlib" ]; then
  echo "web deps: building zlib"
  dir=$(fetch zlib)
  [ -n "$dir" ] || exit 1
  b=$prefix/build/zlib
  rm -rf "$b" && mkdir -p "$b" "$prefix/lib" "$prefix/include"
  # zconf.h.in is the plain header (a CMake configure may have moved zconf.h aside).
  [ -e "$dir/zconf.h" ] || cp "$dir/zconf.h.in" "$dir/zconf.h"
  for f in adler32 compress crc32 deflate infback inffast inflate inftrees trees uncompr zutil; do
    emcc -O2 -c "$dir/$f.c" -o "$b/$f.o" || exit 1
  done
  emar rcs "$prefix/lib/libz.a" "$b"/*.o
  cp "$dir/zlib.h" "$dir/zconf.h" "$prefix/include/"
  touch "$prefix/stamps/zlib"
fi
build freetype-2 freetype -DFT_DISABLE_ZLIB=OFF -DFT_REQUIRE_ZLIB=ON -DFT_DISABLE_PNG=ON -DFT_DISABLE_BZIP2=ON \
  -DFT_DISABLE_BROTLI=ON -DFT_DISABLE_HARFBUZZ=ON

build sdl2_ttf libsdl2-ttf -DSDL2TTF_VENDORED=OFF -DSDL2TTF_HARFBUZZ=OFF -DSDL2TTF_SAMPLES=OFF

build sdl2_mixer libsdl2-mixer -DSDL2MIXER_VENDORED=OFF -DSDL2MIXER_SAMPLES=OFF \
  -DSDL2MIXER_VORBIS=STB -DSDL2MIXER_OPUS=OFF -DSDL2MIXER_FLAC=OFF -DSDL2MIXER_MOD=OFF \
  -DSDL2MIXER_MIDI=OFF -DSDL2MIXER_MP3=OFF -DSDL2MIXER_WAVPACK=OFF -DSDL2MIXER_DEPS_SHARED=OFF

build box2d box2d -DBOX2D_BUILD_UNIT_TESTS=OFF -DBOX2D_BUILD_TESTBED=OFF -DBOX2D_BUILD_DOCS=OFF

# Kill-cam clips are animated WebP.
build libwebp libwebp -DWEBP_BUILD_ANIM_UTILS=OFF -DWEBP_BUILD_CWEBP=OFF -DWEBP_BUILD_DWEBP=OFF \
  -DWEBP_BUILD_GIF2WEBP=OFF -DWEBP_BUILD_IMG2WEBP=OFF -DWEBP_BUILD_VWEBP=OFF -DWEBP_BUILD_WEBPINFO=OFF \
  -DWEBP_BUILD_WEBPMUX=OFF -DWEBP_BUILD_EXTRAS=OFF -DWEBP_ENABLE_SIMD=OFF -DWEBP_USE_THREAD=OFF

build googletest /usr/src/googletest -DBUILD_GMOCK=OFF -Dgtest_disable_pthreads=ON -DINSTALL_GTEST=ON

if [ ! -e "$prefix/stamps/nlohmann_json" ]; then
  # Header only: Debian's installed package is the same files for every target.
  mkdir -p "$prefix/include" "$prefix/share/cmake"
  cp -r /usr/include/nlohmann "$prefix/include/"
  cp -r /usr/share/cmake/nlohmann_json "$prefix/share/cmake/"
  touch "$prefix/stamps/nlohmann_json"
fi

if [ ! -e "$prefix/stamps/sqlite3-2" ]; then
  echo "web deps: building sqlite3"
  dir=$(fetch sqlite3)
  [ -n "$dir" ] || exit 1
  b=$prefix/build/sqlite3
  rm -rf "$b" && mkdir -p "$b"
  # The single-file amalgamation is generated by the native tools (tclsh), then compiled by emcc.
  (cd "$b" && "$dir/configure" >/dev/null && make -j"$jobs" sqlite3.c >/dev/null) >"$b.log" 2>&1 || {
    tail -n 20 "$b.log" >&2
    echo "web deps: sqlite3 amalgamation failed (log: $b.log)" >&2
    exit 1
  }
  # One page, one connection: exclusive locking keeps the WAL index in memory instead of a shared
  # -shm mapping, which the browser's file system cannot share (and would store stale).
  emcc -O2 -DSQLITE_THREADSAFE=0 -DSQLITE_OMIT_LOAD_EXTENSION -DSQLITE_DEFAULT_LOCKING_MODE=1 -c "$b/sqlite3.c" -o "$b/sqlite3.o"
  emar rcs "$prefix/lib/libsqlite3.a" "$b/sqlite3.o"
  cp "$b/sqlite3.h" "$b/sqlite3ext.h" "$prefix/include/"
  touch "$prefix/stamps/sqlite3-2"
fi

echo "web deps ready in $prefix ($((SECONDS - start)) s)"

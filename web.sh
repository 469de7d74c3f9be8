#!/usr/bin/env bash
# Builds Stickbox for the web (WebAssembly) and serves it on 127.0.0.1, printing the address.
#   ./web.sh            build into build-web/ and serve on port 8080 (STICKBOX_WEB_PORT)
#   ./web.sh --build    build only
#   ./web.sh --test     build the test suite for the web and run it under node
# Needs tools/setup-web.sh once (Debian's emscripten and the libraries built for the web).
set -euo pipefail
cd "$(dirname "$0")"
prefix=${STICKBOX_WEB_DEPS:-$PWD/build-web-deps}
dir=${STICKBOX_WEB_BUILD_DIR:-build-web}
mode=${1:-serve}

if ! command -v emcc >/dev/null; then
  echo "emcc not found: the web build needs tools/setup-web.sh first" >&2
  exit 1
fi
if [ ! -e "$prefix/stamps/sqlite3-2" ]; then
  echo "the web libraries are missing in $prefix: run tools/setup-web.sh first" >&2
  exit 1
fi
export NODE_PATH=/usr/share/nodejs
export EM_CACHE=${EM_CACHE:-$prefix/em-cache}

testing=OFF
[ "$mode" = "--test" ] && testing=ON
mkdir -p "$dir"
# shellcheck disable=SC2086
emcmake cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=Release -DSTICKBOX_WEB_DEPS="$prefix" \
  -DBUILD_TESTING=$testing ${STICKBOX_CMAKE_ARGS:-} >"$dir/configure.log" 2>&1 || { cat "$dir/configure.log"; exit 1; }
if [ "$mode" = "--test" ]; then
  cmake --build "$dir" -j"${STICKBOX_JOBS:-6}"
  cd "$dir"
  ctest -j"${STICKBOX_JOBS:-6}" --output-on-failure
  # Each program's own count, summed: the tests that ran and passed under node.
  grep -ahE '^\[  PASSED  \] [0-9]+ tests?\.' Testing/Temporary/LastTest.log |
    awk '{ n += $4 } END { printf "web suite under node: %d tests passed\n", n }'
  exit
fi
if ! cmake --build "$dir" -j"${STICKBOX_JOBS:-6}" --target stickbox >"$dir/build.log" 2>&1; then
  tail -n 40 "$dir/build.log"
  echo "the web build failed (log: $dir/build.log)" >&2
  exit 1
fi
# The sizes, raw and as sent (tools/web-dist.py's lines).
grep -E '^(stickbox\.|web build )' "$dir/build.log"
[ "$mode" = "--build" ] && exit 0

port=${STICKBOX_WEB_PORT:-8080}
echo "Stickbox for the web: http://127.0.0.1:$port/stickbox.html"
# Precompressed files, no-cache with Last-Modified: see tools/serve-web.py.
exec python3 tools/serve-web.py "$dir" "$port"

#!/usr/bin/env bash
# Installs what is missing, builds everything (game, tests, benchmarks) and runs the whole test suite.
# STICKBOX_BUILD_DIR and extra CMake options (STICKBOX_CMAKE_ARGS) select another build, such as the
# sanitizer build that CI runs.
set -euo pipefail
cd "$(dirname "$0")"
tools/setup.sh
build="${STICKBOX_BUILD_DIR:-build}"
# shellcheck disable=SC2086
cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DBUILD_TESTING=ON ${STICKBOX_CMAKE_ARGS:-} >/dev/null
cmake --build "$build" -j"$(nproc)"
cd "$build"
ctest --output-on-failure -j"$(nproc)" --timeout 300

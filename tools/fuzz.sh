#!/usr/bin/env bash
# Runs one libFuzzer target for a while:  tools/fuzz.sh TARGET SECONDS [libFuzzer options...]
# TARGET is scene, config, input_script, settings, promo_document, sandbox or share_link. Builds build-fuzz with clang when needed, seeds
# the corpus from the shipped assets and the regression cases in fuzz/regressions/TARGET, and keeps
# what it learns in build-fuzz/corpus/TARGET. A crash is written to build-fuzz/crashes/TARGET/: add
# it to fuzz/regressions/TARGET/ and to the test table of the code it breaks.
# `tools/fuzz.sh TARGET 0` only replays the seeds and regression cases once.
set -euo pipefail
cd "$(dirname "$0")/.."
target="${1:?usage: tools/fuzz.sh scene|config|input_script|settings|promo_document|sandbox|share_link SECONDS}"
seconds="${2:-30}"
shift 2 || true
case "$target" in scene | config | input_script | settings | promo_document | sandbox | share_link) ;; *)
  echo "unknown fuzz target \"$target\" (expected scene, config, input_script, settings, promo_document, sandbox or share_link)" >&2
  exit 2
  ;;
esac
if ! command -v clang++ >/dev/null; then
  echo "tools/fuzz.sh needs clang and libclang-rt-14-dev: tools/setup.sh --fuzz installs them" >&2
  exit 2
fi

build=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DSTICKBOX_FUZZ=ON \
  -DBUILD_TESTING=OFF -DSTICKBOX_BENCH=OFF >/dev/null
cmake --build "$build" -j"${STICKBOX_JOBS:-$(nproc)}" --target "fuzz_$target" >/dev/null

seeds="$build/seeds/$target"
corpus="$build/corpus/$target"
crashes="$build/crashes/$target"
rm -rf "$seeds"
mkdir -p "$seeds" "$corpus" "$crashes" "fuzz/regressions/$target"
case "$target" in
  scene) cp assets/scenes/*.json assets/prefabs/*.json "$seeds/" ;;
  config)
    cp assets/config/game.json "$seeds/"
    { cat assets/config/game.json; printf '\0targetFrameRate=30\nblood=false\npromoUrl1=https://x.example/p\n'; } >"$seeds/with-sets"
    ;;
  input_script) cp tests/data/input/scripts/*.txt "$seeds/" ;;
  promo_document) cp tools/promo/promo.txt "$seeds/" ;;
  sandbox) cp fuzz/seeds/sandbox/*.json "$seeds/" ;;
  share_link) cp fuzz/seeds/share_link/*.txt "$seeds/" ;;
  settings)
    printf '\x03\x04cash150\xff\x00\x05Armor12abc\xff\x02\x02BG1.9\xff\x01\x03skin\x00\x01' >"$seeds/rows"
    ;;
esac

export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export LSAN_OPTIONS="suppressions=$PWD/.ci/lsan.supp:print_suppressions=0"
export SDL_VIDEODRIVER=dummy SDL_AUDIODRIVER=dummy
bin="$build/fuzz/fuzz_$target"
if [ "$seconds" = 0 ]; then
  # Every seed and regression case once, as a test.
  files=("$seeds"/* "fuzz/regressions/$target"/*)
  existing=()
  for f in "${files[@]}"; do [ -f "$f" ] && existing+=("$f"); done
  exec "$bin" -runs=1 "${existing[@]}" "$@"
fi
exec "$bin" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -max_len=65536 \
  -artifact_prefix="$crashes/" -print_final_stats=1 "$@" "$corpus" "$seeds" "fuzz/regressions/$target"

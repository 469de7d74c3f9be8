#!/usr/bin/env bash
# Builds the Debian package from a build folder and checks it as a player's machine would see it:
# the files it must hold, its dependencies on Debian's runtime libraries, a valid menu entry and
# AppStream metainfo, and that the game as packaged runs headless. The package is unpacked into a
# temporary root with dpkg -x rather than installed, so this needs no root and changes nothing.
#   tools/check-package.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
cmake --build "$build" -j"${STICKBOX_JOBS:-6}" --target package >"$build/package.log" 2>&1 || {
  tail -n 30 "$build/package.log"
  echo "package: cpack failed (log: $build/package.log)" >&2
  exit 1
}
version=$(sed -n 's/^project(Stickbox VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
deb="$build/stickbox_${version}_amd64.deb"
[ -f "$deb" ] || { echo "package: $deb was not written" >&2; exit 1; }

bad=0
fail() { echo "package: $*" >&2; bad=1; }
contents=$(dpkg-deb -c "$deb" | awk '{ print $NF }' | sed 's|^\./|/|')
for f in /usr/bin/stickbox /usr/share/stickbox/assets/scenes/index.json \
  /usr/share/applications/org.stickbox.Stickbox.desktop /usr/share/metainfo/org.stickbox.Stickbox.metainfo.xml \
  /usr/share/icons/hicolor/48x48/apps/stickbox.png /usr/share/icons/hicolor/256x256/apps/stickbox.png \
  /usr/share/icons/hicolor/512x512/apps/stickbox.png /usr/share/icons/hicolor/scalable/apps/stickbox.svg; do
  grep -qxF "$f" <<<"$contents" || fail "$f is missing"
done
# Nothing outside /usr, nothing of the build or the tests.
if grep -vE '^/(usr(/.*)?)?$' <<<"$contents" | grep -q .; then fail "files outside /usr"; fi
if grep -qE '/(test_|bench_)|CMakeFiles' <<<"$contents"; then fail "build or test files packaged"; fi
depends=$(dpkg-deb -f "$deb" Depends)
for lib in libsdl2-2.0-0 libsdl2-mixer-2.0-0 libsdl2-ttf-2.0-0 libsdl2-image-2.0-0 libbox2d2 libsqlite3-0 libcurl4; do
  grep -q "$lib" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section is not games"

root=$(mktemp -d)
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"
if command -v desktop-file-validate >/dev/null; then
  desktop-file-validate "$root/usr/share/applications/org.stickbox.Stickbox.desktop" || fail "invalid .desktop entry"
fi
if command -v appstreamcli >/dev/null; then
  appstreamcli validate --no-net --no-color "$root/usr/share/metainfo/org.stickbox.Stickbox.metainfo.xml" >"$root/as.log" 2>&1 ||
    { cat "$root/as.log"; fail "invalid AppStream metainfo"; }
fi
grep -qx 'Exec=stickbox' "$root/usr/share/applications/org.stickbox.Stickbox.desktop" || fail "the menu entry does not start stickbox"
# The packaged game, from another folder: it finds its assets in /usr/share/stickbox beside itself.
(cd "$root" && SDL_AUDIODRIVER=dummy "$root/usr/bin/stickbox" --headless --scene 1 --frames 60 --settings :memory: \
  --dump-state "$root/dump.json" >"$root/run.log" 2>&1) || { cat "$root/run.log"; fail "the packaged game did not run"; }
[ -s "$root/dump.json" ] || fail "the packaged game wrote no state dump"
[ $bad -eq 0 ] || exit 1
echo "package: $(basename "$deb") $(du -k "$deb" | cut -f1) KB, $(wc -l <<<"$contents") entries, runs headless from a dpkg -x root"

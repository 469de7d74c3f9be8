#!/usr/bin/env bash
# Installs the Debian packages Stickbox needs to build, test and run, when they are missing.
# As root it runs apt-get; otherwise it prints the exact command to run.
set -euo pipefail

packages=(
  build-essential cmake pkg-config
  libsdl2-dev libsdl2-image-dev libsdl2-ttf-dev libsdl2-mixer-dev
  libbox2d-dev nlohmann-json3-dev libsqlite3-dev libcurl4-openssl-dev
  libgtest-dev libbenchmark-dev
  zlib1g-dev libwebp-dev
  fonts-dejavu-core
  python3
  # The Debian package (cmake --build build --target package): dpkg-shlibdeps and file find its
  # dependencies; desktop-file-validate and appstreamcli check its menu entry and metainfo.
  dpkg-dev file desktop-file-utils appstream
  # tools/startup_memory.py starts a private Xvfb to measure windowed start-up and memory.
  xvfb
)

# The fuzz targets (tools/fuzz.sh) also need clang and its libFuzzer runtime; only asked for with --fuzz,
# so the normal build never depends on them.
if [ "${1:-}" = "--fuzz" ]; then
  packages+=(clang libclang-rt-14-dev)
fi

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

if [ "$(id -u)" -eq 0 ]; then
  echo "Installing: ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  apt-get update -qq
  apt-get install -y -qq --no-install-recommends "${missing[@]}"
else
  echo "Stickbox needs these Debian packages. Install them with:" >&2
  echo "  sudo apt-get install ${missing[*]}" >&2
  exit 1
fi

#!/usr/bin/env bash
# Installs the Debian packages that TALUVEN builds and tests with. Safe to run again: it does
# nothing when everything is already there.
set -euo pipefail

packages=(
  build-essential cmake googletest
  g++-mingw-w64-i686 mingw-w64-tools
  wine wine32:i386 xvfb xauth xdotool imagemagick
  binutils-m68k-linux-gnu z80asm clang
  nlohmann-json3-dev zlib1g-dev libz-mingw-w64-dev
)

as_root() {
  if [ "$(id -u)" -eq 0 ]; then "$@"; else sudo "$@"; fi
}

missing=()
for p in "${packages[@]}"; do
  dpkg -s "$p" >/dev/null 2>&1 || missing+=("$p")
done
if [ "${#missing[@]}" -eq 0 ]; then
  exit 0
fi

echo "installing: ${missing[*]}"
if ! dpkg --print-foreign-architectures | grep -qx i386; then
  as_root dpkg --add-architecture i386
fi
as_root apt-get update -qq
as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"

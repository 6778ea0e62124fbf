#!/usr/bin/env bash
# Installs what is needed, builds taluven.exe and starts it under Wine on a ROM (the bundled
# demo cartridge when none is given).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
cmake --preset win32 -S "$top" >/dev/null
cmake --build --preset win32
rom=${1:-}
if [ -z "$rom" ] && [ -f "$top/build/win32/demo/demo.bin" ]; then
  rom="$top/build/win32/demo/demo.bin"
fi
export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
cd "$top/build/win32"
if [ -n "$rom" ]; then
  exec wine ./taluven.exe "$(winepath -w "$rom")"
else
  exec wine ./taluven.exe
fi

#!/usr/bin/env bash
# Installs what is needed, builds taluven.exe and starts it under Wine on a ROM (the bundled
# demo cartridge when none is given). Runs from any folder; a relative ROM path is taken from
# the folder the command was given in.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
rom=${1:-}
[ -z "$rom" ] || rom=$(realpath -m -- "$rom")
"$top/tools/install-deps.sh"
cd "$top"
cmake --preset win32 >/dev/null
cmake --build --preset win32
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

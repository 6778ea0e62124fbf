#!/usr/bin/env bash
# Installs what is needed, builds every configuration and runs every test: native, under the
# sanitizers, the Windows binaries under Wine, and the fuzz targets for a bounded time.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/tools/install-deps.sh"
cd "$top"
jobs=${TALUVEN_JOBS:-8}

export WINEDEBUG=${WINEDEBUG:--all} WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
export WINEPREFIX=${WINEPREFIX:-$top/build/wineprefix}
mkdir -p build
[ -d "$WINEPREFIX" ] || wineboot --init >/dev/null 2>&1 || true

step() { echo; echo "=== $*"; }

for preset in native sanitize win32 release; do
  step "build $preset"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
done

for preset in native sanitize win32; do
  step "test $preset"
  ctest --preset "$preset"
done

step "fuzz"
cmake -S . -B build/fuzz -DTALUVEN_FUZZ=ON -DCMAKE_BUILD_TYPE=Debug \
  -DCMAKE_C_COMPILER=clang -DCMAKE_CXX_COMPILER=clang++ >/dev/null
cmake --build build/fuzz -j "$jobs"
for fuzzer in build/fuzz/fuzz_*; do
  [ -x "$fuzzer" ] || continue
  name=$(basename "$fuzzer")
  mkdir -p "build/fuzz/corpus-$name"
  echo "$name"
  "$fuzzer" -max_total_time="${TALUVEN_FUZZ_SECONDS:-30}" -rss_limit_mb=1024 "build/fuzz/corpus-$name" \
    2>"build/fuzz/$name.log" || { tail -50 "build/fuzz/$name.log"; exit 1; }
  tail -1 "build/fuzz/$name.log"
done

if [ -x "$top/tests/e2e/run.sh" ]; then
  step "end to end under Wine"
  "$top/tests/e2e/run.sh"
fi
echo
echo "all tests passed"

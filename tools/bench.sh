#!/usr/bin/env bash
# The speed benchmark: builds the release configuration, then runs every cartridge (the demo and
# each ROM of ../shared/roms) for 3,000 frames with romrun --bench at 44,100 Hz stereo, High draw
# quality and 32 bits per pixel, one thread, and prints its emulated frames per second and the
# peak memory of the run. The targets are at least 1,500 frames per second and under 32 MB.
#
#   tools/bench.sh [FRAMES]      (BUILD_DIR overrides the release build folder)
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-3000}
build=${BUILD_DIR:-$top/build/release}

cd "$top"
if [ -z "${BUILD_DIR:-}" ]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target romrun demo_cartridge >/dev/null
fi
romrun=$build/romrun
[ -x "$romrun" ] || { echo "bench: no romrun in $build" >&2; exit 1; }
# Peak memory comes from GNU time; without it every line would read as below target.
[ -x /usr/bin/time ] || { echo "bench: needs /usr/bin/time (Debian package time)" >&2; exit 1; }

cartridges=()
[ -f "$build/demo/demo.bin" ] && cartridges+=("$build/demo/demo.bin")
for rom in "$top"/../shared/roms/*.bin; do
  [ -f "$rom" ] && cartridges+=("$rom")
done
[ ${#cartridges[@]} -gt 0 ] || { echo "bench: no cartridges" >&2; exit 1; }

echo "romrun --bench --frames $frames (44100 Hz stereo, High, 32 bpp); $(nproc) cores, $(uname -m)"
printf '%-20s %10s %10s %s\n' cartridge fps "peak MB" result
status=0
for rom in "${cartridges[@]}"; do
  log=$(mktemp)
  line=$(/usr/bin/time -v "$romrun" "$rom" --bench --frames "$frames" --rate 44100 --quality high \
           --depth 32 2>"$log" | tail -1) || true
  fps=$(sed -n 's/.*fps=\([0-9.]*\).*/\1/p' <<<"$line")
  kb=$(sed -n 's/.*Maximum resident set size (kbytes): \([0-9]*\).*/\1/p' "$log")
  rm -f "$log"
  mb=$(awk -v k="${kb:-0}" 'BEGIN { printf "%.1f", k / 1024 }')
  verdict=ok
  if [ -z "$fps" ] || awk -v f="$fps" -v m="$mb" 'BEGIN { exit !(f < 1500 || m >= 32) }'; then
    verdict="BELOW TARGET"
    status=1
  fi
  printf '%-20s %10s %10s %s\n' "$(basename "$rom")" "${fps:-?}" "$mb" "$verdict  ($line)"
done
exit $status

#!/usr/bin/env bash
# The speed benchmark. Builds the release configuration, then runs every cartridge (the demo and
# each ROM of ../shared/roms) with romrun --bench at 44,100 Hz stereo, High draw quality and 32 bits
# per pixel, one thread, and prints per cartridge:
#   fps          emulated frames per second, the median of 5 runs of FRAMES frames (default 3000);
#   M instr/fr   millions of x86 instructions per emulated frame: callgrind's total over a run of
#                300 frames divided by 299 (start-up included), where valgrind is installed. A busy
#                machine changes the frame rates but not this count, so the targets are set in it;
#   peak MB      the largest resident set of the timed runs (GNU time).
# A row of geometric means closes the table; the verdict then checks the targets: a mean of at most
# 1.0 M instructions a frame, none above 1.6 M, and peak memory under 16 MB.
#
#   tools/bench.sh [FRAMES]
# Environment (all optional):
#   BUILD_DIR      measure the romrun and demo/demo.bin of this build folder as they are, without
#                  building (default: build the release preset and measure build/release)
#   TALUVEN_ROMS   the shared cartridges (default ../shared/roms beside the tree)
#   TALUVEN_JOBS   parallel build and callgrind jobs (default 4); the timed runs are always alone
# Exit status: 0 every target met, 1 a target missed or not measured, 2 the benchmark could not run.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
frames=${1:-3000}
runs=5
countFrames=300
parallel=${TALUVEN_JOBS:-4}
options=(--bench --rate 44100 --quality high --depth 32)

fail() { echo "bench: $*" >&2; exit 2; }
[[ "$frames" =~ ^[1-9][0-9]*$ ]] || fail "FRAMES must be a positive whole number, not '$frames'"
[[ "$parallel" =~ ^[1-9][0-9]*$ ]] || fail "TALUVEN_JOBS must be a positive whole number, not '$parallel'"

# Folders given in the environment are taken from the folder the command was given in.
if [ -n "${BUILD_DIR:-}" ]; then
  build=$(realpath -m -- "$BUILD_DIR")
else
  build=$top/build/release
  command -v cmake >/dev/null || fail "needs cmake to build the release configuration (or set BUILD_DIR)"
  log=$(mktemp)
  if ! (cd "$top" && cmake --preset release && cmake --build --preset release -j "$parallel" --target romrun demo_cartridge) \
       >"$log" 2>&1; then
    tail -30 "$log" >&2
    rm -f "$log"
    fail "the release build failed"
  fi
  rm -f "$log"
fi
roms=$(realpath -m -- "${TALUVEN_ROMS:-$top/../shared/roms}")
romrun=$build/romrun
[ -x "$romrun" ] || fail "no romrun in $build"

haveTime=1
[ -x /usr/bin/time ] || { haveTime=0; echo "bench: no peak memory: needs GNU time (/usr/bin/time, Debian package time)" >&2; }
haveValgrind=1
command -v valgrind >/dev/null || { haveValgrind=0; echo "bench: no instruction counts: needs valgrind (Debian package valgrind)" >&2; }

cartridges=()
[ -f "$build/demo/demo.bin" ] && cartridges+=("$build/demo/demo.bin")
for rom in "$roms"/*.bin; do
  [ -f "$rom" ] && cartridges+=("$rom")
done
[ ${#cartridges[@]} -gt 0 ] || fail "no cartridges: neither $build/demo/demo.bin nor $roms/*.bin"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# The timed runs, one at a time so that they do not slow each other down.
declare -A fps peak failed
for rom in "${cartridges[@]}"; do
  name=$(basename "$rom")
  rates=()
  kb=0
  for ((i = 0; i < runs; i++)); do
    if [ $haveTime = 1 ]; then
      status=0
      /usr/bin/time -f %M -o "$work/rss" "$romrun" "$rom" "${options[@]}" --frames "$frames" \
        >"$work/out" 2>"$work/err" || status=$?
      rss=$(tail -1 "$work/rss")
      [[ "$rss" =~ ^[0-9]+$ ]] && [ "$rss" -gt "$kb" ] && kb=$rss
    else
      status=0
      "$romrun" "$rom" "${options[@]}" --frames "$frames" >"$work/out" 2>"$work/err" || status=$?
    fi
    rate=$(sed -n 's/.*fps=\([0-9.]*\).*/\1/p' "$work/out" | tail -1)
    if [ $status != 0 ] || [ -z "$rate" ]; then
      failed[$name]="romrun exited with $status: $(head -c 200 "$work/err" | tr '\n' ' ')"
      break
    fi
    rates+=("$rate")
  done
  [ -n "${failed[$name]:-}" ] && continue
  fps[$name]=$(printf '%s\n' "${rates[@]}" | sort -g | awk '{ v[NR] = $1 } END {
    if (NR % 2) print v[(NR + 1) / 2]; else printf "%.1f\n", (v[NR / 2] + v[NR / 2 + 1]) / 2 }')
  [ $haveTime = 1 ] && peak[$name]=$(awk -v k="$kb" 'BEGIN { printf "%.1f", k / 1024 }')
done

# The instruction counts, which other work on the machine does not disturb, several at a time.
declare -A instructions
if [ $haveValgrind = 1 ]; then
  for rom in "${cartridges[@]}"; do
    name=$(basename "$rom")
    [ -n "${failed[$name]:-}" ] && continue
    while [ "$(jobs -rp | wc -l)" -ge "$parallel" ]; do wait -n || true; done
    valgrind --tool=callgrind --callgrind-out-file="$work/$name.callgrind" \
      "$romrun" "$rom" "${options[@]}" --frames "$countFrames" >"$work/$name.valgrind" 2>&1 &
  done
  wait || true
  for rom in "${cartridges[@]}"; do
    name=$(basename "$rom")
    [ -n "${failed[$name]:-}" ] && continue
    total=$(sed -n 's/^summary: \([0-9]*\)$/\1/p' "$work/$name.callgrind" 2>/dev/null | head -1)
    if [ -n "$total" ]; then
      instructions[$name]=$(awk -v t="$total" -v f="$countFrames" 'BEGIN { printf "%.3f", t / (f - 1) / 1e6 }')
    else
      failed[$name]="callgrind gave no count: $(tail -3 "$work/$name.valgrind" | tr '\n' ' ')"
    fi
  done
fi

echo "romrun ${options[*]}: fps = median of $runs runs of $frames frames;" \
     "instructions = callgrind over $countFrames frames / $((countFrames - 1)); $(nproc) cores, $(uname -m)"
printf '%-22s %10s %12s %9s\n' cartridge fps "M instr/fr" "peak MB"
status=0
fpsList=() insList=() peakList=()
for rom in "${cartridges[@]}"; do
  name=$(basename "$rom")
  if [ -n "${failed[$name]:-}" ]; then
    printf '%-22s %s\n' "$name" "FAILED: ${failed[$name]}"
    status=1
    continue
  fi
  printf '%-22s %10s %12s %9s\n' "$name" "${fps[$name]:--}" "${instructions[$name]:--}" "${peak[$name]:--}"
  [ -n "${fps[$name]:-}" ] && fpsList+=("${fps[$name]}")
  [ -n "${instructions[$name]:-}" ] && insList+=("${instructions[$name]}")
  [ -n "${peak[$name]:-}" ] && peakList+=("${peak[$name]}")
done

# geomean FORMAT VALUE...: the geometric mean in the printf FORMAT, or - without values.
geomean() {
  local format=$1
  shift
  [ $# -gt 0 ] || { echo -; return; }
  printf '%s\n' "$@" | awk -v format="$format" '{ s += log($1) } END { printf format, exp(s / NR) }'
}
printf '%-22s %10s %12s %9s\n' "geometric mean" "$(geomean %.1f "${fpsList[@]}")" \
  "$(geomean %.3f "${insList[@]}")" "$(geomean %.1f "${peakList[@]}")"

# The verdict: the targets are the arithmetic mean and the largest count, and the largest peak.
if [ ${#insList[@]} -gt 0 ] && [ ${#insList[@]} = ${#cartridges[@]} ]; then
  read -r mean most < <(printf '%s\n' "${insList[@]}" | awk '{ s += $1; if ($1 > m) m = $1 } END {
    printf "%.3f %.3f\n", s / NR, m }')
  if awk -v a="$mean" -v m="$most" 'BEGIN { exit !(a <= 1.0 && m <= 1.6) }'; then verdict=ok; else verdict=MISSED; status=1; fi
  echo "instructions: mean $mean M a frame (at most 1.0), largest $most M (at most 1.6): $verdict"
elif [ $haveValgrind = 0 ]; then
  echo "instructions: not measured (no valgrind): MISSED"
  status=1
else
  echo "instructions: not measured for every cartridge: MISSED"
  status=1
fi
if [ ${#peakList[@]} -gt 0 ] && [ ${#peakList[@]} = ${#cartridges[@]} ]; then
  most=$(printf '%s\n' "${peakList[@]}" | sort -g | tail -1)
  if awk -v m="$most" 'BEGIN { exit !(m < 16) }'; then verdict=ok; else verdict=MISSED; status=1; fi
  echo "peak memory: largest $most MB (under 16): $verdict"
elif [ $haveTime = 0 ]; then
  echo "peak memory: not measured (no GNU time): MISSED"
  status=1
else
  echo "peak memory: not measured for every cartridge: MISSED"
  status=1
fi
exit $status

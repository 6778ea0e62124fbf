#!/usr/bin/env bash
# The real program end to end: starts taluven.exe under Wine in Xvfb the way a user runs it, with
# a cartridge on its command line, and checks what the user would see, hear and find on disk:
#  - the window's picture equals the headless runner's picture of the same emulated frame
#    (romrun; exact at 24 bits, within the 16-bit conversion at 16 bits);
#  - the audio that Wine played into ALSA's file plugin holds the tones romrun hears;
#  - a key held through xdotool changes the picture the way romrun's --press does;
#  - Esc ends the program with exit code 0, taluven.ini is written with its header and the
#    settings used, the backup RAM ".RAM" file is written, and a second start reads both back;
#  - F12 shows the draw-quality notice and switches to Low; the File menu pauses, resumes and
#    frees the ROM;
#  - bad command lines (a missing file, a directory, a 300-character path) put up the "error"
#    box and the program goes on with no ROM; a first start without taluven.ini writes defaults.
#
# Usage: tests/e2e/run.sh       (tools/test.sh runs it after the builds)
# Environment (all optional):
#   TALUVEN_E2E_EXE     taluven.exe to test          (default build/win32/taluven.exe)
#   TALUVEN_E2E_ROMRUN  the native romrun            (default build/release/romrun, then build/native)
#   TALUVEN_E2E_DEMO    the demo cartridge           (default demo/demo.bin of the release, native or
#                                                     win32 build)
#   TALUVEN_E2E_WORK    work folder: prefix, logs, screenshots (default build/e2e; kept for inspection)
#   TALUVEN_ROMS        the shared cartridges         (default ../shared/roms beside the tree)
#   TALUVEN_E2E_DEBUG   extra WINEDEBUG channels for the program, e.g. +ddraw
#   TALUVEN_E2E_ONLY    run only these sessions: demo sega-2048 game-music menus shell dpi120 vdesk keys badline depth16
set -uo pipefail

top=$(cd "$(dirname "$0")/../.." && pwd)
here="$top/tests/e2e"

pick() { for f in "$@"; do [ -e "$f" ] && { echo "$f"; return; }; done; }
exe=${TALUVEN_E2E_EXE:-$top/build/win32/taluven.exe}
romrun=${TALUVEN_E2E_ROMRUN:-$(pick "$top/build/release/romrun" "$top/build/native/romrun")}
demo=${TALUVEN_E2E_DEMO:-$(pick "$top/build/release/demo/demo.bin" "$top/build/native/demo/demo.bin" \
  "$top/build/win32/demo/demo.bin")}
roms=${TALUVEN_ROMS:-$top/../shared/roms}
work=${TALUVEN_E2E_WORK:-$top/build/e2e}

title='TALUVEN  ver. 0.04'
titleRegex='^TALUVEN  ver\. 0\.04$'
iniHeader='TALUVEN ini file v0.02'
startLimit=30        # seconds for the main window to appear
exitLimit=30         # seconds for the program to end after Esc
runLimit=180         # hard limit of one program run
settleSeconds=4      # run time before the screenshot
holdSeconds=0.8      # a key is held this long before the picture is taken
noticeSeconds=3.4    # the draw-quality notice lasts 180 emulated frames: 3.1 s at the slowest pace
framesPerSecond=58   # emulated frames per second of run time: among equal romrun frames the search
                     # takes the one nearest this pace's guess; it learns the real rate (sound
                     # paces the emulation by Wine's audio clock). The search itself spans every
                     # frame up to far beyond any pace, so it does not hang on the machine's speed.

failures=0
checks=0
ok() { checks=$((checks + 1)); echo "  ok    $*"; }
bad() { checks=$((checks + 1)); failures=$((failures + 1)); echo "  FAIL  $*"; }
skip() { echo "  skip  $*"; }
note() { echo "        $*"; }
die() { echo "e2e: $*" >&2; exit 1; }

# --- preflight -------------------------------------------------------------------------------------
missing=()
for tool in wine wineserver Xvfb xdotool import convert g++ i686-w64-mingw32-g++-posix timeout od cmp; do
  command -v "$tool" >/dev/null 2>&1 || missing+=("$tool")
done
[ "${#missing[@]}" -eq 0 ] || die "missing tools: ${missing[*]} (tools/install-deps.sh installs them)"
[ -f "$exe" ] || die "no taluven.exe at $exe (build the win32 preset, or set TALUVEN_E2E_EXE)"

# The program folder and the ROM paths must hold no dot and no blank: a ROM file's extension is
# what follows the first dot of its path, and the command line is taken whole. Use a folder
# under /tmp when the tree's path has either.
case "$work" in
  *.* | *' '*)
    work=/tmp/taluven-e2e-$(id -u)
    echo "e2e: the build path holds a dot or a blank; working in $work" ;;
esac
mkdir -p "$work" || die "cannot make $work"
work=$(cd "$work" && pwd)
bin="$work/bin"
mkdir -p "$bin"

export WINEPREFIX="$work/wineprefix" WINEARCH=win32
# No Mono or Gecko installers, no crash debugger waiting for a click.
export WINEDLLOVERRIDES="mscoree,mshtml=;winedbg.exe=d"
export WINEDEBUG=-all
programDebug="-all,trace+msgbox${TALUVEN_E2E_DEBUG:+,$TALUVEN_E2E_DEBUG}"

xvfbPid=
programPid=
cleanup() {
  [ -n "$programPid" ] && kill "$programPid" 2>/dev/null
  [ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1
  [ -n "$xvfbPid" ] && kill "$xvfbPid" 2>/dev/null
  programPid=
  xvfbPid=
}
trap cleanup EXIT
trap 'echo "e2e: interrupted"; exit 130' INT TERM

winPath() { local p="$1"; printf 'Z:%s' "${p//\//\\}"; }
now() { date +%s.%N; }
elapsed() { awk -v a="$1" -v b="$(now)" 'BEGIN { printf "%.2f", b - a }'; }

# --- helpers ---------------------------------------------------------------------------------------
build_helpers() {
  if [ ! -x "$bin/e2e_check" ] || [ "$here/e2e_check.cpp" -nt "$bin/e2e_check" ]; then
    g++ -std=c++20 -O2 -Wall -Wextra -o "$bin/e2e_check" "$here/e2e_check.cpp" || die "cannot build e2e_check"
  fi
  if [ ! -f "$bin/tone.exe" ] || [ "$here/tone_win32.cpp" -nt "$bin/tone.exe" ]; then
    i686-w64-mingw32-g++-posix -O2 -static -o "$bin/tone.exe" "$here/tone_win32.cpp" -ldsound -ldxguid -lwinmm \
      || die "cannot build tone.exe"
  fi
}
check() { "$bin/e2e_check" "$@"; }

# Xvfb on a free display, at the given depth.
start_xvfb() {
  local depth=$1 fifo="$work/xvfb-display"
  rm -f "$fifo"
  Xvfb -displayfd 3 -screen 0 1024x768x"$depth" -nolisten tcp -noreset 3>"$fifo" >"$work/xvfb-$depth.log" 2>&1 &
  xvfbPid=$!
  local deadline=$((SECONDS + 15))
  while [ ! -s "$fifo" ]; do
    kill -0 "$xvfbPid" 2>/dev/null || die "Xvfb did not start (see $work/xvfb-$depth.log)"
    [ "$SECONDS" -lt "$deadline" ] || die "Xvfb gave no display number within 15 s"
    sleep 0.1
  done
  export DISPLAY=":$(head -1 "$fifo")"
  echo "Xvfb $DISPLAY at depth $depth"
}

stop_xvfb() {
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  if [ -n "$xvfbPid" ]; then
    kill "$xvfbPid" 2>/dev/null
    wait "$xvfbPid" 2>/dev/null
  fi
  xvfbPid=
}

# The private Wine prefix: created once, with ALSA as the audio driver.
prepare_prefix() {
  if [ ! -f "$WINEPREFIX/system.reg" ] || [ ! -f "$WINEPREFIX/e2e-ready" ]; then
    echo "creating the Wine prefix $WINEPREFIX"
    rm -rf "$WINEPREFIX"
    timeout 300 wineboot --init >"$work/wineboot.log" 2>&1 || die "wineboot failed (see $work/wineboot.log)"
    wineserver -w
    timeout 60 wine reg add 'HKCU\Software\Wine\Drivers' /v Audio /d alsa /f >>"$work/wineboot.log" 2>&1 \
      || die "cannot set Wine's audio driver (see $work/wineboot.log)"
    wineserver -w
    touch "$WINEPREFIX/e2e-ready"
  fi
  # Keep one server for the whole display session: later starts are quicker.
  wineserver -p >/dev/null 2>&1
}

# ALSA's default device for a run: the file plugin over the null device, recording to $2.
write_asoundrc() {
  local home=$1 wav=$2
  mkdir -p "$home"
  cat >"$home/.asoundrc" <<EOF
pcm.!default {
  type file
  slave.pcm "null"
  file "$wav"
  format "wav"
}
EOF
}

# launch DIR LABEL ARG...: starts taluven.exe in DIR/prog with the ARGs as its command line (Wine
# puts quotes around an ARG with blanks, as Windows shells do); output in DIR/LABEL.out/.err, audio
# in DIR/LABEL.wav.
launch() {
  local dir=$1 label=$2
  shift 2
  rm -f "$dir/$label.wav"
  write_asoundrc "$dir/home-$label" "$dir/$label.wav"
  (cd "$dir/prog" && exec env HOME="$dir/home-$label" WINEDEBUG="$programDebug" \
    timeout -k 5 "$runLimit" wine taluven.exe "$@" </dev/null >"$dir/$label.out" 2>"$dir/$label.err") &
  programPid=$!
}

running() { [ -n "$programPid" ] && kill -0 "$programPid" 2>/dev/null; }

# wait_window REGEX SECONDS: prints the window's id once it exists.
wait_window() {
  local regex=$1 limit=$2 deadline id
  deadline=$(awk -v s="$(now)" -v l="$limit" 'BEGIN { printf "%.3f", s + l }')
  while awk -v d="$deadline" -v n="$(now)" 'BEGIN { exit !(n < d) }'; do
    id=$(xdotool search --name "$regex" 2>/dev/null | head -1)
    [ -n "$id" ] && { echo "$id"; return 0; }
    running || return 1
    sleep 0.1
  done
  return 1
}

# wait_gone REGEX LIMIT: waits until no visible window is titled REGEX (1 when one stays).
wait_gone() {
  local regex=$1 limit=$2 deadline
  deadline=$(awk -v s="$(now)" -v l="$limit" 'BEGIN { printf "%.3f", s + l }')
  while awk -v d="$deadline" -v n="$(now)" 'BEGIN { exit !(n < d) }'; do
    xdotool search --onlyvisible --name "$regex" >/dev/null 2>&1 || return 0
    sleep 0.1
  done
  return 1
}

# The text of the message boxes the program showed, from Wine's msgbox channel.
box_texts() { sed -n 's/.*MSGBOX_OnInit L"\(.*\)"$/\1/p' "$1" | tr -d '\r'; }

# wait_exit SECONDS: the program's exit status, or 255 when it did not end in time (it is killed).
wait_exit() {
  local limit=$1 deadline=$((SECONDS + $1))
  while running && [ "$SECONDS" -lt "$deadline" ]; do sleep 0.2; done
  if running; then
    kill "$programPid" 2>/dev/null
    wait "$programPid" 2>/dev/null
    programPid=
    return 255
  fi
  wait "$programPid"
  local rc=$?
  programPid=
  return "$rc"
}

focus() { timeout 5 xdotool windowfocus --sync "$1" >/dev/null 2>&1; }
press_key() { focus "$1"; xdotool key "$2"; }

# shot WINDOW WIDTH HEIGHT OUT: the client area (the bottom WIDTH x HEIGHT of the window, below
# the menu bar) as a PPM.
shot() {
  local win=$1 w=$2 h=$3 out=$4
  timeout 20 import -window "$win" "$out.png" 2>/dev/null || return 1
  convert "$out.png" -gravity SouthWest -crop "${w}x${h}+0+0" +repage -depth 8 "ppm:$out" 2>/dev/null
}

window_size() { xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^\(WIDTH\|HEIGHT\)=//p' | paste -sd x; }

# --- the headless runner's pictures ---------------------------------------------------------------
# ref FRAMES OUT [romrun options...]: romrun's picture after FRAMES frames, as a PPM. A save
# folder seed is given as --seed DIR: romrun then runs on a fresh copy of it.
ref() {
  local frames=$1 out=$2
  shift 2
  [ -s "$out" ] && return 0
  local args=() seed=
  while [ $# -gt 0 ]; do
    if [ "$1" = --seed ]; then seed=$2; shift 2; else args+=("$1"); shift; fi
  done
  if [ -n "$seed" ]; then
    local saves="${out%.*}-saves"
    rm -rf "$saves"
    cp -r "$seed" "$saves"
    args+=(--save-dir "$saves")
  fi
  "$romrun" "$romFile" --frames "$frames" --pad6 --rate 44100 "${args[@]}" --png "$out.png" >"$out.log" 2>&1 \
    && convert "$out.png" -depth 8 "ppm:$out" 2>/dev/null
}

# find_frame SHOT GUESS REFDIR TOLERANCE [romrun options...]: the emulated frame whose picture
# SHOT shows, searched in every frame of one romrun run from frame 1 to far beyond any pace the
# program can keep (Wine's sound clock runs it up to 4 times too fast, a busy machine slows it
# down), so the result does not hang on the machine's speed. Of several equal frames (a still
# scene) the one nearest GUESS is taken. Prints the frame (and leaves REFDIR/fN.ppm), or nothing
# when none matches (romrun's closest frame goes to REFDIR/match.txt).
find_frame() {
  local shotFile=$1 guess=$2 refDir=$3 tolerance=$4
  shift 4
  # At least 6,000 frames: a session of a minute or more that Wine's fast sound clock drives.
  local last=$((guess * 5 + 900)) args=() seed= given=("$@")
  [ "$last" -ge 6000 ] || last=6000
  while [ $# -gt 0 ]; do
    if [ "$1" = --seed ]; then seed=$2; shift 2; else args+=("$1"); shift; fi
  done
  mkdir -p "$refDir"
  if [ -n "$seed" ]; then
    rm -rf "$refDir/stream-saves"
    cp -r "$seed" "$refDir/stream-saves"
    args+=(--save-dir "$refDir/stream-saves")
  fi
  "$romrun" "$romFile" --frames "$last" --pad6 --rate 44100 "${args[@]}" --ppm-frames - 2>"$refDir/stream.log" \
    | check match "$shotFile" --tolerance "$tolerance" --guess "$guess" >"$refDir/match.txt"
  local n
  n=$(sed -n 's/^frame=\([0-9]*\) .*/\1/p' "$refDir/match.txt")
  [ -n "$n" ] || return 1
  # The picture of that frame for the checks that follow.
  ref "$n" "$refDir/f$n.ppm" "${given[@]}" >/dev/null 2>&1
  echo "$n"
}

# --- checks on files ----------------------------------------------------------------------------
# The backup RAM file that the header of ROM declares: prints its size, or nothing.
declared_ram_size() {
  local h
  h=($(od -A n -t u1 -j $((0x1B0)) -N 12 "$1"))
  [ "${#h[@]}" -eq 12 ] || return
  local flags=${h[2]} marker=${h[3]}
  [ $((flags & 0x40)) -ne 0 ] && [ "$marker" -eq 32 ] || return
  local start=$(((h[4] << 24) | (h[5] << 16) | (h[6] << 8) | h[7]))
  local end=$(((h[8] << 24) | (h[9] << 16) | (h[10] << 8) | h[11]))
  local size
  case $((flags & 0x18)) in
    0) size=$((end - start + 1)) ;;
    *) size=$((((end - start) >> 1) + 1)) ;;
  esac
  [ "$size" -gt 0 ] && [ "$size" -lt 65536 ] && echo "$size"
}

# check_ini FILE KEY=VALUE...: the header, then each setting line with its value.
check_ini() {
  local file=$1
  shift
  if [ ! -f "$file" ]; then bad "taluven.ini was not written"; return; fi
  local first
  first=$(head -1 "$file" | tr -d '\r')
  if [ "$first" = "$iniHeader" ]; then ok "taluven.ini starts with \"$iniHeader\""
  else bad "taluven.ini starts with \"$first\", not \"$iniHeader\""; fi
  local kv key value line wrong=()
  for kv in "$@"; do
    key=${kv%%=*} value=${kv#*=}
    line=$(tr -d '\r' <"$file" | grep -m1 "^$key[ 	]")
    if [ -z "$line" ]; then wrong+=("$key missing"); continue; fi
    local got
    got=$(printf '%s' "$line" | sed "s/^$key[ 	]*//; s/[ 	]*;.*//; s/[ 	]*$//")
    [ "$got" = "$value" ] || wrong+=("$key is \"$got\", not \"$value\"")
  done
  if [ "${#wrong[@]}" -eq 0 ]; then ok "taluven.ini holds the settings used: $*"
  else bad "taluven.ini: ${wrong[*]}"; fi
}

write_ini() {
  local file=$1 romDir=$2 saveDir=$3 highColor=$4
  {
    echo "$iniHeader"
    echo
    echo "romDirectory    $(winPath "$romDir")"
    echo "saveDirectory   $(winPath "$saveDir")"
    echo "screenMode      1"
    echo "screenSize      1"
    printf 'highColorMode\t%s\n' "$highColor"
    echo "sizeFit         0"
    echo "frameSkip       0"
    echo "drawQuality     1"
    echo "sound           1"
    echo "soundRate       2"
    echo "soundMode       1"
  } >"$file"
}

# Sound output exists once the program calls DirectSound at all (before that, stand-ins that open
# no device are linked in place of the stream, and the program switches sound off).
sound_built() {
  if command -v i686-w64-mingw32-objdump >/dev/null 2>&1; then
    i686-w64-mingw32-objdump -p "$exe" | grep -c 'DirectSoundCreate' >/dev/null
  else
    grep -qa 'DirectSoundCreate' "$exe"
  fi
}

# --- one start of the program on a cartridge ------------------------------------------------------
# run_start DIR LABEL KEYSYM BUTTON PRESSREF DEPTH SEED HOTKEY: one start with the checks of the
# picture, the key and the exit. SEED is the save folder romrun starts from to match this start
# (empty: no backup RAM). HOTKEY 1 also toggles the draw quality with F12 (for a still scene).
run_start() {
  local dir=$1 label=$2 keysym=$3 button=$4 pressRef=$5 depth=$6 seed=$7 hotKey=${8:-0}
  local tolerance=0
  [ "$depth" = 16 ] && tolerance=8
  local seedArgs=()
  [ -n "$seed" ] && seedArgs=(--seed "$seed")

  launch "$dir" "$label" "$(winPath "$romFile")"
  local started win
  started=$(now)
  if ! win=$(wait_window "$titleRegex" "$startLimit"); then
    if running; then
      bad "$label: no window \"$title\" within $startLimit s"
      wait_exit 1
    else
      wait_exit 1
      bad "$label: the program ended with exit code $? without showing its window \"$title\""
    fi
    tail -5 "$dir/$label.out" "$dir/$label.err" 2>/dev/null | sed 's/^/        /'
    return 1
  fi
  local since
  since=$(now)
  ok "$label: window \"$title\" after $(elapsed "$started") s"

  sleep "$settleSeconds"
  local texts
  texts=$(box_texts "$dir/$label.err")
  if [ -n "$texts" ]; then bad "$label: the program showed a message box: $texts"
  else ok "$label: no message box"; fi
  local size
  size=$(window_size "$win")
  case "$size" in
    320x*) ok "$label: window width 320, the screenSize 1 of taluven.ini (window $size)" ;;
    *) bad "$label: window is $size, not 320 wide: screenSize 1 from taluven.ini not applied" ;;
  esac
  local runTime heldTime=
  runTime=$(elapsed "$since")
  shot "$win" 320 224 "$dir/$label-shot.ppm" || bad "$label: screenshot failed"
  sleep 0.2
  local secondTime
  secondTime=$(elapsed "$since")
  shot "$win" 320 224 "$dir/$label-shot2.ppm"

  local held=
  if [ -n "$keysym" ]; then
    focus "$win"
    xdotool keydown "$keysym"
    sleep "$holdSeconds"
    heldTime=$(elapsed "$since")
    shot "$win" 320 224 "$dir/$label-held.ppm" && held="$dir/$label-held.ppm"
    xdotool keyup "$keysym"
    sleep 0.3
  fi

  # F12 is read from the keyboard state once per presented frame, and a key held for 30 of them
  # triggers again: hold it for a tap, long enough for a frame to see it, short of 30 frames even
  # when Wine's fast sound clock runs the program at four times the console's rate.
  local noticeShot= lowShot= lowTime=
  if [ "$hotKey" = 1 ]; then
    focus "$win"
    xdotool keydown F12
    sleep 0.1
    xdotool keyup F12
    sleep 0.3
    shot "$win" 320 224 "$dir/$label-notice.ppm" && noticeShot="$dir/$label-notice.ppm"
    sleep "$noticeSeconds"
    lowTime=$(elapsed "$since")
    shot "$win" 320 224 "$dir/$label-low.ppm" && lowShot="$dir/$label-low.ppm"
  fi

  press_key "$win" Escape
  wait_exit "$exitLimit"
  local rc=$?
  if [ "$rc" -eq 0 ]; then ok "$label: Esc ended the program with exit code 0"
  elif [ "$rc" -eq 255 ]; then bad "$label: still running $exitLimit s after Esc (killed)"
  else bad "$label: exit code $rc after Esc"; fi

  if [ -z "$romrun" ]; then
    skip "$label: picture comparison: no romrun (build the native preset)"
    return 0
  fi
  local within=
  [ "$tolerance" -gt 0 ] && within=" within $tolerance per channel"

  # The picture: the frame that romrun draws at the same point of the emulation.
  # Two screenshots 0.2 s apart: the second is searched only when the first matches no frame.
  local frame= shotTime=
  if [ -s "$dir/$label-shot.ppm" ]; then
    local colours guess which t file
    colours=$(check colour "$dir/$label-shot.ppm")
    for which in 1 2; do
      if [ "$which" = 1 ]; then t=$runTime file="$dir/$label-shot.ppm"; else t=$secondTime file="$dir/$label-shot2.ppm"; fi
      [ -s "$file" ] || continue
      guess=$(awk -v t="$t" -v f="$framesPerSecond" 'BEGIN { printf "%d", t * f }')
      if frame=$(find_frame "$file" "$guess" "$dir/refs-$label" "$tolerance" "${seedArgs[@]}"); then
        shotTime=$t
        break
      fi
      frame=
      [ "$which" = 1 ] && note "$label: the first screenshot matches no romrun frame ($(head -1 "$dir/refs-$label/match.txt")); trying the second"
    done
    if [ -n "$frame" ]; then
      ok "$label: screenshot after $shotTime s equals romrun's frame $frame$within ($colours; $(head -1 "$dir/refs-$label/match.txt"))"
      # A still scene matches at the guess itself; a moving one tells the emulation's pace, from
      # which the later searches take the frame among equal ones that they pick.
      [ "$frame" != "$guess" ] && framesPerSecond=$(awk -v n="$frame" -v t="$shotTime" 'BEGIN { printf "%.1f", n / t }')
    else
      bad "$label: the screenshots after $runTime s and $secondTime s match no romrun frame ($colours): $(head -1 "$dir/refs-$label/match.txt")"
      # How close the guessed frame came, and whether the still parts of the scene agree.
      ref "$guess" "$dir/refs-$label/f$guess.ppm" "${seedArgs[@]}"
      ref $((guess + 37)) "$dir/refs-$label/f$((guess + 37)).ppm" "${seedArgs[@]}"
      check picture "$dir/$label-shot.ppm" "$dir/refs-$label/f$guess.ppm" "$dir/refs-$label/f$((guess + 37)).ppm" \
        --tolerance "$tolerance" | sed 's/^/        /'
    fi
  fi

  if [ "$hotKey" = 1 ]; then
    # The notice: "DRAW QUALITY LOW" in white at (8, 216) of the surface, row 208 of the picture.
    if [ -z "$frame" ] || [ -z "$noticeShot" ]; then
      bad "$label: F12: no matched picture or no screenshot to look for the notice in"
    elif check changed "$dir/refs-$label/f$frame.ppm" "$noticeShot" --tolerance "$tolerance" --min-pixels 40 \
        --region 8,208,100,213 >"$dir/$label-notice.txt"; then
      ok "$label: F12 put up the draw-quality notice at the bottom left ($(head -1 "$dir/$label-notice.txt"))"
    else
      bad "$label: F12 notice:"; sed 's/^/        /' "$dir/$label-notice.txt"
    fi
    if [ -n "$frame" ] && [ -n "$lowShot" ]; then
      local lowGuess lowFrame
      lowGuess=$(awk -v a="$shotTime" -v b="$lowTime" -v f="$framesPerSecond" -v n="$frame" \
        'BEGIN { printf "%d", n + (b - a) * f }')
      if lowFrame=$(find_frame "$lowShot" "$lowGuess" "$dir/refs-$label-low" "$tolerance" "${seedArgs[@]}" \
          --quality low); then
        ok "$label: after F12 and the notice the picture equals romrun's low-quality frame $lowFrame$within"
      else
        bad "$label: after F12 the picture matches no low-quality romrun frame: $(head -1 "$dir/refs-$label-low/match.txt")"
      fi
    fi
  fi

  # The key: the held picture leaves the scene that stays still without input, and (PRESSREF) is
  # the frame romrun draws with the button held from just after the first screenshot on.
  [ -n "$keysym" ] || return 0
  if [ -z "$held" ]; then
    bad "$label: no screenshot while $keysym was held"
    return 0
  fi
  local still=("$dir/refs-$label/s1.ppm" "$dir/refs-$label/s2.ppm" "$dir/refs-$label/s3.ppm")
  ref 300 "${still[0]}" "${seedArgs[@]}"
  ref 337 "${still[1]}" "${seedArgs[@]}"
  ref 411 "${still[2]}" "${seedArgs[@]}"
  if check changed "${still[0]}" "$held" --refs "${still[@]}" --tolerance "$tolerance" --min-pixels 20 \
      >"$dir/$label-changed.txt"; then
    ok "$label: holding $keysym changed the picture ($(head -1 "$dir/$label-changed.txt"))"
  else
    bad "$label: holding $keysym did not change the picture ($(head -1 "$dir/$label-changed.txt"))"
  fi
  if [ "$pressRef" = 1 ] && [ -n "$frame" ]; then
    local heldGuess heldFrame
    heldGuess=$(awk -v a="$shotTime" -v b="$heldTime" -v f="$framesPerSecond" -v n="$frame" \
      'BEGIN { printf "%d", n + (b - a) * f }')
    if heldFrame=$(find_frame "$held" "$heldGuess" "$dir/refs-$label-held" "$tolerance" "${seedArgs[@]}" \
        --press "$button@$((frame + 1))"); then
      ok "$label: the picture with $keysym held equals romrun's frame $heldFrame with $button held from frame $((frame + 1))$within"
    else
      bad "$label: the picture with $keysym held matches no romrun frame with $button held from frame $((frame + 1)): $(head -1 "$dir/refs-$label-held/match.txt")"
    fi
  fi
  return 0
}

# The audio of one start against romrun's.
check_audio() {
  local dir=$1 label=$2 refWav=$3
  if ! sound_built; then
    skip "$label: audio: this taluven.exe does not call DirectSound (its sound output is not built yet)"
    return
  fi
  if [ ! -s "$dir/$label.wav" ]; then
    bad "$label: no audio reached ALSA (nothing recorded in $label.wav)"
    return
  fi
  if [ "$refWav" = silent ]; then
    if check audio "$dir/$label.wav" --max-seconds 0.25 >"$dir/$label-audio.txt"; then
      ok "$label: the sound stream played silence, as romrun's audio of this cartridge is ($(head -1 "$dir/$label-audio.txt"))"
    else
      bad "$label: romrun hears nothing, but the program played sound:"; sed 's/^/        /' "$dir/$label-audio.txt"
    fi
    return
  fi
  if [ -z "$refWav" ]; then
    if check audio "$dir/$label.wav" --min-seconds 2 >"$dir/$label-audio.txt"; then
      ok "$label: audio is not silent ($(head -1 "$dir/$label-audio.txt"))"
    else
      bad "$label: audio:"; sed 's/^/        /' "$dir/$label-audio.txt"
    fi
    return
  fi
  if check audio "$dir/$label.wav" --ref "$refWav" --min-seconds 2 >"$dir/$label-audio.txt"; then
    ok "$label: the captured audio holds romrun's tones ($(head -1 "$dir/$label-audio.txt"))"
    sed -n 's/^  reference tone/        tone/p' "$dir/$label-audio.txt"
  else
    bad "$label: the captured audio lacks romrun's tones:"
    sed 's/^/        /' "$dir/$label-audio.txt"
  fi
}

# run_cartridge LABEL ROM KEYSYM BUTTON PRESSREF DEPTH TWICE HOTKEY: a fresh program folder, one
# start (two when TWICE is 1), with every check that applies to the cartridge; HOTKEY 1 toggles
# the draw quality in the first start.
run_cartridge() {
  local label=$1 rom=$2 keysym=$3 button=$4 pressRef=$5 depth=$6 twice=$7 hotKey=${8:-0}
  local name
  name=$(basename "$rom")
  echo
  echo "== $label: $name at depth $depth"
  local dir="$work/$label"
  rm -rf "$dir"
  mkdir -p "$dir/prog" "$dir/roms"
  cp "$exe" "$dir/prog/taluven.exe"
  cp "$rom" "$dir/roms/$name"
  romFile="$dir/roms/$name"
  # The menu's default "High color 555" at every depth: on the 16-bit (RGB565) desktop the
  # surface's colour masks must decide, or white comes out as (115,113,231).
  local saves="$dir/saves" highColor=0
  write_ini "$dir/prog/taluven.ini" "$dir/roms" "$saves" "$highColor"
  local soundValue=1
  sound_built || soundValue=0   # without a sound device the program switches sound off itself

  # romrun's audio of the cartridge: the tones to listen for, when it plays any.
  local refWav=
  if [ -n "$romrun" ] && sound_built; then
    "$romrun" "$romFile" --frames 600 --pad6 --rate 44100 --wav "$dir/ref.wav" >"$dir/ref-wav.log" 2>&1
    if check audio "$dir/ref.wav" --min-seconds 1 >"$dir/ref-audio.txt" 2>&1; then
      refWav="$dir/ref.wav"
    elif check audio "$dir/ref.wav" --max-seconds 0 >/dev/null 2>&1; then
      refWav=silent
      note "romrun hears no sound from $name in 10 s: the capture must be silent too"
    else
      note "romrun hears little sound from $name: the capture is only checked for being not silent"
    fi
  fi

  run_start "$dir" first "$keysym" "$button" "$pressRef" "$depth" "" "$hotKey" || return
  check_audio "$dir" first "$refWav"
  local quality=1
  [ "$hotKey" = 1 ] && quality=0   # F12 switched to Low
  local settings=(screenMode=1 screenSize=1 highColorMode=$highColor sizeFit=0 frameSkip=0 drawQuality=$quality
    sound=$soundValue soundRate=2 soundMode=1 "saveDirectory=$(winPath "$saves")" "romDirectory=$(winPath "$dir/roms")")
  check_ini "$dir/prog/taluven.ini" "${settings[@]}"
  grep -q '^pad1_type[ 	]' "$dir/prog/taluven.ini" && grep -q '^pad2_start[ 	]' "$dir/prog/taluven.ini" \
    && ok "taluven.ini holds both pads' key maps" || bad "taluven.ini lacks the pads' key maps"

  local ramSize ramFile="$saves/${name%%.*}.RAM"
  ramSize=$(declared_ram_size "$romFile")
  if [ -z "$ramSize" ]; then
    if ls "$saves"/*.RAM >/dev/null 2>&1; then bad "a .RAM file was written for a cartridge without backup RAM"
    else ok "no .RAM file for a cartridge without backup RAM"; fi
  elif [ ! -f "$ramFile" ]; then
    bad "no backup RAM file $(basename "$ramFile") in the save folder ($(ls "$saves" 2>/dev/null | tr '\n' ' '))"
  elif [ "$(stat -c %s "$ramFile")" -ne "$ramSize" ]; then
    bad "$(basename "$ramFile") is $(stat -c %s "$ramFile") bytes, the header declares $ramSize"
  else
    ok "$(basename "$ramFile") written, $ramSize bytes as the header declares"
  fi
  if [ "$label" = demo ] || [ "$label" = demo16 ]; then
    check_demo_counter "$ramFile" 1
  fi

  [ "$twice" = 1 ] || return
  echo "-- $label: second start"
  cp "$dir/prog/taluven.ini" "$dir/first.ini"
  local seed="$dir/seed"
  rm -rf "$seed"
  mkdir -p "$seed"
  [ -f "$ramFile" ] && cp "$ramFile" "$seed/"
  local seedDir=
  [ -n "$ramSize" ] && seedDir=$seed
  run_start "$dir" second "$keysym" "$button" "$pressRef" "$depth" "$seedDir" || return
  check_audio "$dir" second "$refWav"
  if cmp -s "$dir/first.ini" "$dir/prog/taluven.ini"; then
    ok "second start: taluven.ini read back and written again unchanged"
  else
    bad "second start: taluven.ini changed:"; diff "$dir/first.ini" "$dir/prog/taluven.ini" | head -10 | sed 's/^/        /'
  fi
  if [ "$label" = demo ]; then
    check_demo_counter "$ramFile" 2
  elif [ -n "$ramSize" ] && [ -f "$ramFile" ]; then
    ok "second start: $(basename "$ramFile") still $(stat -c %s "$ramFile") bytes"
  fi
}

# The demo keeps 'T', 'L' and a 16-bit boot count in the odd bytes of its backup RAM.
check_demo_counter() {
  local file=$1 want=$2
  [ -f "$file" ] || return
  local b
  b=($(od -A n -t u1 -N 4 "$file"))
  local count=$(((b[2] << 8) | b[3]))
  if [ "${b[0]}" = 84 ] && [ "${b[1]}" = 76 ] && [ "$count" -eq "$want" ]; then
    ok "$(basename "$file") holds the demo's signature and boot count $count"
  else
    bad "$(basename "$file") should hold 'T' 'L' and boot count $want; it starts ${b[*]}"
  fi
}

# --- bad command lines ----------------------------------------------------------------------------
# run_bad_line DIR LABEL ARG [CAUSE]: one "error" box, "Rom file load error." followed by the cause
# (a blank line, then the file and why it was refused) when CAUSE is given.
run_bad_line() {
  local dir=$1 label=$2 arg=$3 cause=${4:-}
  echo "-- $label (${#arg} characters)"
  launch "$dir" "$label" "$arg"
  local box main
  if ! box=$(wait_window '^error$' "$startLimit"); then
    bad "$label: no \"error\" box within $startLimit s"
    tail -5 "$dir/$label.out" "$dir/$label.err" 2>/dev/null | sed 's/^/        /'
    press_key "$(xdotool search --name "$titleRegex" | head -1)" Escape 2>/dev/null
    wait_exit 10
    return
  fi
  ok "$label: the \"error\" box appeared"
  local texts
  texts=$(box_texts "$dir/$label.err")
  if [ -z "$cause" ] && [ "$texts" = "Rom file load error." ]; then ok "$label: it says \"$texts\""
  elif [ -n "$cause" ] && [ "${texts%%\\n*}" = "Rom file load error." ] && [ "${texts#*"$cause"}" != "$texts" ] &&
    [ "$(printf '%s\n' "$texts" | wc -l)" -eq 1 ]; then
    ok "$label: one box says \"Rom file load error.\" and the cause \"$cause\""
  else bad "$label: the box says \"$texts\", not \"Rom file load error.\"${cause:+ with \"$cause\"}"; fi
  grep -q 'loadProgram error\.' "$dir/$label.out" && ok "$label: console line \"loadProgram error.\"" \
    || bad "$label: no console line \"loadProgram error.\" (stdout: $(tr -d '\r' <"$dir/$label.out" | tr '\n' '|'))"
  press_key "$box" Return
  local deadline=$((SECONDS + 10))
  while xdotool search --onlyvisible --name '^error$' >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.2
  done
  if xdotool search --onlyvisible --name '^error$' >/dev/null 2>&1; then
    bad "$label: the \"error\" box is still up 10 s after Return"
  fi
  sleep 1
  if ! running; then
    wait_exit 1
    bad "$label: the program ended after the box (exit code $?)"
    return
  fi
  if ! main=$(wait_window "$titleRegex" 5); then
    bad "$label: no main window after the box"
  else
    case "$(window_size "$main")" in
      640x*) ok "$label: window width 640, the default screenSize 2" ;;
      *) bad "$label: window is $(window_size "$main"), not 640 wide (default screenSize 2)" ;;
    esac
    shot "$main" 320 224 "$dir/$label-shot.ppm"
    local colours
    colours=$(check colour "$dir/$label-shot.ppm" 2>&1)
    case "$colours" in
      colours=1\ *) ok "$label: the program goes on with no ROM (window up, picture empty: $colours)" ;;
      *) bad "$label: the window shows a picture without a ROM ($colours)" ;;
    esac
    press_key "$main" Escape
  fi
  wait_exit "$exitLimit"
  local rc=$?
  [ "$rc" -eq 0 ] && ok "$label: Esc ended the program with exit code 0" || bad "$label: exit code $rc after Esc"
  [ "$(box_texts "$dir/$label.err" | wc -l)" -eq 1 ] || bad "$label: more than one message box: $(box_texts "$dir/$label.err" | tr '\n' '|')"
}

# Also the first start of a new user: no taluven.ini yet, so the defaults are used and written.
run_bad_lines() {
  echo
  echo "== bad command lines, from a first start without taluven.ini"
  local dir="$work/badline"
  rm -rf "$dir"
  mkdir -p "$dir/prog" "$dir/adir"
  cp "$exe" "$dir/prog/taluven.exe"
  run_bad_line "$dir" missing "$(winPath "$dir/nothere.bin")"
  local prog
  prog=$(winPath "$dir/prog")
  check_ini "$dir/prog/taluven.ini" screenMode=1 screenSize=2 highColorMode=0 sizeFit=1 frameSkip=0 \
    spriteOverEmulation=0 drawQuality=1 country=0 sound=0 soundRate=1 soundMode=1 pad1_type=2 pad2_type=0 \
    "romDirectory=$prog\ROM" "saveDirectory=$prog\SAVE"
  [ -d "$dir/prog/SAVE" ] && ok "the default save folder SAVE was created" || bad "no save folder SAVE in the program folder"
  run_bad_line "$dir" directory "$(winPath "$dir/adir")" "a folder, not a ROM file"
  # A real cartridge at the end of a path of exactly 300 characters.
  local long="$dir/long" part=abcdefghijklmnopqrstuvwxyz0123456789
  while [ $((${#long} + 2 + ${#part} + 10)) -lt 300 ]; do long="$long/$part"; done
  local file="$long/$(printf '%*s' $((300 - ${#long} - 2 - 1 - 4)) '' | tr ' ' r).bin"
  mkdir -p "$long"
  cp "${demo:-$roms/sega-2048.bin}" "$file" 2>/dev/null || : >"$file"
  run_bad_line "$dir" long-path "$(winPath "$file")" "the ROM's path is longer than 255 characters"
  check_ini "$dir/prog/taluven.ini" screenSize=2 sound=0 "saveDirectory=$prog\SAVE"
  if ls "$dir/prog/SAVE"/* >/dev/null 2>&1; then bad "files were written to the save folder without a ROM"
  else ok "nothing written to the save folder without a ROM"; fi
}

# demo_session DIR [NAME]: a fresh session folder DIR holding the program (prog/), the demo
# cartridge as roms/NAME (its own name by default; romFile names it) and a taluven.ini that keeps
# the saves in DIR/saves.
demo_session() {
  local dir=$1 name=${2:-$(basename "$demo")}
  rm -rf "$dir"
  mkdir -p "$dir/prog" "$dir/roms"
  cp "$exe" "$dir/prog/taluven.exe"
  cp "$demo" "$dir/roms/$name"
  romFile="$dir/roms/$name"
  write_ini "$dir/prog/taluven.ini" "$dir/roms" "$dir/saves" 0
}

# --- the File menu through the keyboard ------------------------------------------------------------
# Pause freezes the moving demo, Pause again lets it run, Free ROM file blanks the picture and
# saves the backup RAM at once; the program then only serves messages until Esc.
run_menus() {
  echo
  echo "== File menu: Pause, Pause again, Free ROM file (demo)"
  local dir="$work/menus"
  demo_session "$dir"
  launch "$dir" run "$(winPath "$romFile")"
  local win
  if ! win=$(wait_window "$titleRegex" "$startLimit"); then
    bad "menus: no window \"$title\" within $startLimit s"
    wait_exit 1
    return
  fi
  sleep 3
  file_menu() {
    focus "$win"
    xdotool key alt+f
    sleep 0.4
    xdotool key "$1"
    sleep 0.6
  }
  file_menu p
  shot "$win" 320 224 "$dir/paused1.ppm"
  sleep 1
  shot "$win" 320 224 "$dir/paused2.ppm"
  file_menu p
  sleep 0.5
  shot "$win" 320 224 "$dir/resumed.ppm"
  local ramBefore=no ramFile
  ramFile="$dir/saves/$(basename "${romFile%.*}").RAM"
  [ -f "$ramFile" ] && ramBefore=yes
  file_menu f
  shot "$win" 320 224 "$dir/freed.ppm"
  local ramAfterFree=no
  [ -f "$ramFile" ] && ramAfterFree=yes
  sleep 0.5
  running && ok "menus: the program runs on after Free ROM file" || bad "menus: the program ended after Free ROM file"
  press_key "$win" Escape
  wait_exit "$exitLimit"
  local rc=$?
  [ "$rc" -eq 0 ] && ok "menus: Esc ended the program with exit code 0" || bad "menus: exit code $rc after Esc"

  if check picture "$dir/paused2.ppm" "$dir/paused1.ppm" >"$dir/paused.txt"; then
    ok "menus: File > Pause froze the picture (two screenshots 1 s apart are equal)"
  else
    bad "menus: the picture moved while paused: $(head -1 "$dir/paused.txt")"
  fi
  if check changed "$dir/paused2.ppm" "$dir/resumed.ppm" --min-pixels 100 >"$dir/resumed.txt"; then
    ok "menus: File > Pause again resumed the demo ($(head -1 "$dir/resumed.txt"))"
  else
    bad "menus: the picture stayed still after the second Pause ($(head -1 "$dir/resumed.txt"))"
  fi
  case "$(check colour "$dir/freed.ppm" 2>&1)" in
    colours=1\ *) ok "menus: File > Free ROM file blanked the picture" ;;
    *) bad "menus: the picture after Free ROM file is not blank ($(check colour "$dir/freed.ppm" 2>&1))" ;;
  esac
  if [ "$ramBefore" = no ] && [ "$ramAfterFree" = yes ]; then
    ok "menus: Free ROM file saved $(basename "$ramFile") at once"
    check_demo_counter "$ramFile" 1
  else
    bad "menus: backup RAM file before Free ROM file: $ramBefore, after: $ramAfterFree (expected no, yes)"
  fi
}

# --- the shell: quoted paths, the About box, a full-screen round trip -------------------------------
# window_place WINDOW: the window's position and size, "X,Y WxH".
window_place() {
  xdotool getwindowgeometry --shell "$1" 2>/dev/null | sed -n 's/^\(X\|Y\|WIDTH\|HEIGHT\)=//p' | paste -sd ' ' \
    | awk '{ printf "%s,%s %sx%s", $1, $2, $3, $4 }'
}

# menu_keys WINDOW KEY...: Alt+F opens the File menu, then the KEYs (Right moves to the next menu).
menu_keys() {
  local win=$1
  shift
  focus "$win"
  xdotool key alt+f
  sleep 0.5
  local k
  for k in "$@"; do xdotool key "$k"; sleep 0.3; done
  sleep 1
}

# grab LABEL WINDOW DIR: the client area (the bottom 320 x 224 of the window) as DIR/LABEL-shot.ppm,
# to be matched after the program has ended (the search takes a while on a busy machine, and the
# program's run is time-limited).
grab() {
  local label=$1 win=$2 dir=$3
  rm -f "$dir/$label-shot.ppm"
  shot "$win" 320 224 "$dir/$label-shot.ppm" || note "$label: screenshot failed"
}

# pictures_in_place DIR LABEL...: each grabbed client area shows romrun's picture of some frame,
# so the picture is where it belongs (not shifted under the menu bar, not cut).
pictures_in_place() {
  local dir=$1 label
  shift
  for label in "$@"; do
    if [ -s "$dir/$label-shot.ppm" ]; then picture_from_file "$label" "$dir/$label-shot.ppm" "$dir"
    else bad "$label: no screenshot"; fi
  done
}

# dismiss_boxes REGEX EXCEPT: presses Return on every visible window titled REGEX other than EXCEPT
# until none is left (at most 10 s); 1 when one stays.
dismiss_boxes() {
  local regex=$1 except=$2 deadline=$((SECONDS + 10)) box
  while [ "$SECONDS" -lt "$deadline" ]; do
    box=$(xdotool search --onlyvisible --name "$regex" 2>/dev/null | grep -vx "$except" | head -1)
    [ -n "$box" ] || return 0
    focus "$box"
    xdotool key Return
    sleep 0.5
  done
  return 1
}

# picture_from_file LABEL PPM DIR [TOLERANCE]: the screenshot PPM shows a picture, and it is romrun's
# picture of some frame (within TOLERANCE per channel).
picture_from_file() {
  local label=$1 file=$2 dir=$3 tolerance=${4:-0} frame colours within=
  [ "$tolerance" -gt 0 ] && within=" within $tolerance per channel"
  colours=$(check colour "$file" 2>&1)
  case "$colours" in
    colours=1\ *) bad "$label: the screen shows no picture ($colours)"; return ;;
  esac
  if frame=$(find_frame "$file" 1 "$dir/refs-$label" "$tolerance"); then
    ok "$label: the picture is in place$within: romrun's frame $frame ($(head -1 "$dir/refs-$label/match.txt"))"
  else
    bad "$label: the picture matches no romrun frame: $(head -1 "$dir/refs-$label/match.txt")"
  fi
}

run_shell() {
  echo
  echo "== shell: a quoted path with a blank, the About box, Full screen and back (demo)"
  local dir="$work/shell"
  demo_session "$dir" "My Game.bin"
  # One argument with a blank: Wine passes it in quotes, as Open-with and drag-and-drop do.
  launch "$dir" quoted "$(winPath "$romFile")"
  local win
  if ! win=$(wait_window "$titleRegex" "$startLimit"); then
    bad "shell: no window \"$title\" within $startLimit s"
    wait_exit 1
    return
  fi
  sleep 3
  local texts
  texts=$(box_texts "$dir/quoted.err")
  if [ -z "$texts" ]; then ok "quoted: the quoted path opened without a message box"
  else
    bad "quoted: the quoted path put up a message box: $texts"
    dismiss_boxes '^error$' none
  fi
  grab quoted "$win" "$dir"

  # The About box: Esc closes it, and so does its close box (Alt+F4 is the close box's command).
  local how keys
  for how in Escape alt+F4; do
    menu_keys "$win" a
    local about
    if ! about=$(wait_window '^About$' 5); then
      bad "about: File > About showed no \"About\" box"
      continue
    fi
    focus "$about"
    xdotool key "$how"
    local deadline=$((SECONDS + 5))
    while xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1 && [ "$SECONDS" -lt "$deadline" ]; do
      sleep 0.2
    done
    if xdotool search --onlyvisible --name '^About$' >/dev/null 2>&1; then
      bad "about: $how did not close the About box"
      focus "$about"
      xdotool key Return   # its OK button, so that the run can go on
      sleep 0.5
    else
      ok "about: $how closed the About box"
    fi
  done

  # Screen > Full screen, then Screen > Window (in full screen Alt+F brings the menus back).
  local before after
  before=$(window_place "$win")
  menu_keys "$win" Right Right Right f
  sleep 2
  if box_texts "$dir/quoted.err" | grep -q 'full screen display mode could not be set'; then
    note "full screen: this display refused 320x240 (the program said so and stayed in the window)"
    dismiss_boxes "$titleRegex" "$win" || bad "full screen: the refusal's box does not go away"
    sleep 1
  else
    note "full screen: the display took it (window now $(window_place "$win"))"
    menu_keys "$win" Right Right Right w
    sleep 2
  fi
  running || { bad "full screen: the program ended"; wait_exit 1; return; }
  after=$(window_place "$win")
  if [ "${before#* }" = "${after#* }" ]; then ok "full screen and back: the window is ${after#* } as before"
  else bad "full screen and back: the window was $before, is now $after"; fi
  grab fullscreen-back "$win" "$dir"

  # Screen > x2 keeps the window where the user put it, and the client area is exactly 640 x 448
  # below the menu bar (the window's height less the menu bar's, measured at x1).
  xdotool windowmove "$win" 100 80
  sleep 1
  before=$(window_place "$win")
  local menuHeight=$(( ${before##*x} - 224 ))
  menu_keys "$win" Right Right Right Down Down Down Down Down Down Return
  sleep 2
  after=$(window_place "$win")
  if [ "${before%% *}" = "${after%% *}" ]; then ok "x2: the window stayed at ${after%% *}"
  else bad "x2: the window moved from ${before%% *} to ${after%% *}"; fi
  if [ "${after#* }" = "640x$((448 + menuHeight))" ]; then ok "x2: the window is ${after#* }: 640 x 448 below the menu bar"
  else bad "x2: the window is ${after#* }, not 640x$((448 + menuHeight)) (640 x 448 below a $menuHeight-line menu bar)"; fi

  press_key "$win" Escape
  wait_exit "$exitLimit"
  local rc=$?
  [ "$rc" -eq 0 ] && ok "shell: Esc ended the program with exit code 0" || bad "shell: exit code $rc after Esc"
  pictures_in_place "$dir" quoted fullscreen-back

  # An unquoted path with a blank (two words on the command line) still opens; from a fresh save
  # folder, as romrun starts, and at x1 again.
  rm -rf "$dir/saves"
  write_ini "$dir/prog/taluven.ini" "$dir/roms" "$dir/saves" 0
  launch "$dir" unquoted "$(winPath "$dir/roms/My")" "Game.bin"
  if ! win=$(wait_window "$titleRegex" "$startLimit"); then
    bad "unquoted: no window \"$title\" within $startLimit s"
    wait_exit 1
    return
  fi
  sleep 3
  texts=$(box_texts "$dir/unquoted.err")
  if [ -z "$texts" ]; then ok "unquoted: the unquoted path with a blank opened without a message box"
  else bad "unquoted: the unquoted path with a blank put up a message box: $texts"; fi
  grab unquoted "$win" "$dir"
  press_key "$win" Escape
  wait_exit "$exitLimit"
  pictures_in_place "$dir" unquoted
}

# At 120 DPI the menu bar is taller (it wraps to two lines at 320 wide): the client area must
# still be exactly the picture. A copy of the prefix with the desktop's LogPixels at 120.
run_dpi120() {
  echo
  echo "== 120 DPI: the client area is the picture below a taller menu bar (demo)"
  local dir="$work/dpi120" mainPrefix=$WINEPREFIX
  demo_session "$dir"
  export WINEPREFIX="$work/wineprefix-dpi120"
  if [ ! -f "$WINEPREFIX/e2e-dpi120" ]; then
    rm -rf "$WINEPREFIX"
    cp -a "$mainPrefix" "$WINEPREFIX"
    timeout 60 wine reg add 'HKCU\Control Panel\Desktop' /v LogPixels /t REG_DWORD /d 120 /f >"$dir/reg.log" 2>&1
    wineserver -w
    touch "$WINEPREFIX/e2e-dpi120"
  fi
  wineserver -p >/dev/null 2>&1
  launch "$dir" run "$(winPath "$romFile")"
  local win
  if win=$(wait_window "$titleRegex" "$startLimit"); then
    sleep 3
    local place
    place=$(window_place "$win")
    note "dpi120: window $place"
    case "${place#* }" in
      320x*) ok "dpi120: the window is 320 wide" ;;
      *) bad "dpi120: the window is ${place#* }, not 320 wide" ;;
    esac
    grab dpi120 "$win" "$dir"
    press_key "$win" Escape
    wait_exit "$exitLimit"
    local rc=$?
    [ "$rc" -eq 0 ] && ok "dpi120: Esc ended the program with exit code 0" || bad "dpi120: exit code $rc after Esc"
    pictures_in_place "$dir" dpi120
  else
    bad "dpi120: no window \"$title\" within $startLimit s"
    wait_exit 1
  fi
  wineserver -k >/dev/null 2>&1
  wineserver -w >/dev/null 2>&1
  export WINEPREFIX=$mainPrefix
}

# Full screen for real: in a Wine virtual desktop, which takes the 320 x 240 mode (a bare Xvfb
# refuses it). In full screen the picture fills the screen's lines 8-231 (no menu bar over it, the
# colours right on the 16-bit mode with the menu's default 555); Alt+F brings the menus in the
# window and Screen > Window ends full screen.
run_vdesk() {
  echo
  echo "== full screen in a Wine virtual desktop (demo)"
  local dir="$work/vdesk"
  demo_session "$dir"
  write_asoundrc "$dir/home" "$dir/run.wav"
  (cd "$dir/prog" && exec env HOME="$dir/home" WINEDEBUG="$programDebug" timeout -k 5 "$runLimit" \
    wine explorer /desktop=taluven-e2e,640x480 taluven.exe "$(winPath "$romFile")" </dev/null >"$dir/run.out" 2>"$dir/run.err") &
  programPid=$!
  if ! wait_window '^taluven-e2e' "$startLimit" >/dev/null; then
    bad "vdesk: no virtual desktop within $startLimit s"
    wait_exit 1
    return
  fi
  sleep 4
  local k
  keys() { for k in "$@"; do xdotool key "$k"; sleep 0.4; done; }
  xdotool mousemove 100 10 click 1   # the program's caption: the window takes the keyboard
  sleep 0.5
  keys alt+f Right Right Right f
  sleep 3
  local texts
  texts=$(box_texts "$dir/run.err")
  if [ -n "$texts" ]; then
    bad "vdesk: full screen put up a message box: $texts"
  else
    timeout 20 import -window root "$dir/full.png" 2>/dev/null
    convert "$dir/full.png" -crop 320x224+0+8 +repage -depth 8 "ppm:$dir/full.ppm" 2>/dev/null
  fi
  keys alt+f
  sleep 1
  timeout 20 import -window root "$dir/menu.png" 2>/dev/null
  keys Right Right Right w
  sleep 2
  keys Escape
  wait_exit "$exitLimit"
  local rc=$?
  [ "$rc" -eq 0 ] && ok "vdesk: Alt+F, Screen > Window and Esc ended the program with exit code 0" \
    || bad "vdesk: exit code $rc after Alt+F, Screen > Window and Esc"
  [ -s "$dir/full.ppm" ] && picture_from_file vdesk-full "$dir/full.ppm" "$dir" 8
  check_ini "$dir/prog/taluven.ini" screenMode=1
}

# --- the key dialogs --------------------------------------------------------------------------------
# Option > Key Setting, Tab to pad 1's UP button, Return held as a hand holds it: the capture
# dialog must wait for a new key (not bind the Return that pressed the button); Q then binds UP,
# OK keeps it, and taluven.ini holds it after Esc.
run_keys() {
  echo
  echo "== Key Setting: the key that pressed the button does not bind (demo)"
  local dir="$work/keys"
  demo_session "$dir"
  launch "$dir" run "$(winPath "$romFile")"
  local win dialog
  if ! win=$(wait_window "$titleRegex" "$startLimit"); then
    bad "keys: no window \"$title\" within $startLimit s"
    wait_exit 1
    return
  fi
  sleep 2
  focus "$win"
  xdotool key alt+o
  sleep 0.5
  xdotool key k
  if ! dialog=$(wait_window '^Key Setting$' 10); then
    bad "keys: Option > Key Setting showed no \"Key Setting\" dialog"
  else
    focus "$dialog"
    sleep 0.5
    local i
    for i in 1 2 3 4; do xdotool key Tab; sleep 0.2; done   # OK, Cancel, default set 1 and 2, UP
    xdotool keydown Return
    sleep 0.4
    xdotool keyup Return
    # The capture reads DirectInput's keyboard, whichever window has the focus. Q is held until
    # the capture has closed, so that a busy machine's slow poll cannot miss it and no later key
    # (the Shift of Shift+Tab) is taken in its place.
    if wait_window '^Push Key$' 10 >/dev/null; then
      xdotool keydown q
      wait_gone '^Push Key$' 10 || bad "keys: the capture stayed open with Q held"
      xdotool keyup q
    else
      bad "keys: Return on the UP button opened no capture"
    fi
    sleep 0.3
    focus "$dialog"
    for i in 1 2 3 4; do xdotool key shift+Tab; sleep 0.2; done   # back to OK
    xdotool key Return
    sleep 0.6
  fi
  press_key "$win" Escape
  wait_exit "$exitLimit"
  local rc=$?
  [ "$rc" -eq 0 ] && ok "keys: Esc ended the program with exit code 0" || bad "keys: exit code $rc after Esc"
  # Q is scan code 0x10: keyboard code 0x1010 (4112); the held RETURN would be 0x101C (4124).
  check_ini "$dir/prog/taluven.ini" pad1_up=4112 pad1_start=4124
}

# --- the harness itself -------------------------------------------------------------------------
# A 1 kHz DirectSound tone must come out of the file plugin, or no audio check can mean anything.
check_capture() {
  local dir="$work/tone"
  rm -rf "$dir"
  mkdir -p "$dir"
  write_asoundrc "$dir/home" "$dir/tone.wav"
  if ! (cd "$dir" && HOME="$dir/home" timeout 60 wine "$bin/tone.exe" </dev/null >"$dir/tone.out" 2>&1); then
    bad "harness: tone.exe failed: $(tail -2 "$dir/tone.out" | tr '\n' ' ')"
    return
  fi
  if [ -s "$dir/tone.wav" ] && check audio "$dir/tone.wav" --tone 1000 --min-seconds 0.8 >"$dir/tone.txt"; then
    ok "harness: a DirectSound tone reaches ALSA's file plugin ($(head -1 "$dir/tone.txt"))"
  else
    bad "harness: Wine's DirectSound output did not reach ALSA's file plugin:"
    sed 's/^/        /' "$dir/tone.txt" 2>/dev/null
  fi
}

# --- main ---------------------------------------------------------------------------------------
began=$SECONDS
echo "taluven.exe: $exe"
echo "romrun:      ${romrun:-none}"
echo "demo:        ${demo:-none}"
echo "work folder: $work"
build_helpers

if [ -z "$romrun" ]; then
  [ -f "$top/tools/romrun.cpp" ] && die "romrun is part of the tree but not built (build the native preset)"
fi
if [ -z "$demo" ] && [ -f "$top/demo/CMakeLists.txt" ]; then
  die "the demo cartridge is part of the tree but not built (build the native preset)"
fi

[ -d "$WINEPREFIX" ] && wineserver -k >/dev/null 2>&1   # a server left by an interrupted run
start_xvfb 24
prepare_prefix
check_capture

# Sessions, in order; TALUVEN_E2E_ONLY may name a subset (demo sega-2048 game-music menus shell
# dpi120 vdesk keys badline depth16).
wanted() { [ -z "${TALUVEN_E2E_ONLY:-}" ] || [[ " $TALUVEN_E2E_ONLY " == *" $1 "* ]]; }
haveRoms=0
[ -f "$roms/sega-2048.bin" ] && haveRoms=1
if [ -z "$demo" ]; then
  echo; skip "demo cartridge: not in the tree"
elif wanted demo; then
  run_cartridge demo "$demo" z A 1 24 1
fi
if [ "$haveRoms" = 0 ]; then
  echo; skip "shared ROMs: none at $roms"
else
  wanted sega-2048 && run_cartridge sega-2048 "$roms/sega-2048.bin" Right RIGHT 0 24 1
  [ -f "$roms/game-music.bin" ] && wanted game-music && run_cartridge game-music "$roms/game-music.bin" "" "" 0 24 0 1
fi
[ -n "$demo" ] && wanted menus && run_menus
[ -n "$demo" ] && wanted shell && run_shell
[ -n "$demo" ] && wanted dpi120 && run_dpi120
[ -n "$demo" ] && wanted vdesk && run_vdesk
[ -n "$demo" ] && wanted keys && run_keys
wanted badline && run_bad_lines
stop_xvfb

if wanted depth16 && { [ -n "$demo" ] || [ "$haveRoms" = 1 ]; }; then
  start_xvfb 16
  prepare_prefix
  if [ -n "$demo" ]; then
    run_cartridge demo16 "$demo" z A 1 16 0
  else
    run_cartridge sega-2048-16 "$roms/sega-2048.bin" Right RIGHT 0 16 0
  fi
  stop_xvfb
fi

echo
echo "end to end: $checks checks, $failures failed, $((SECONDS - began)) s (logs and screenshots in $work)"
[ "$failures" -eq 0 ]

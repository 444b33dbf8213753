#!/usr/bin/env bash
# Cross-builds hollowmoor.exe for 32-bit Windows (MinGW-w64, i686, static,
# GUI subsystem) and plays it under 32-bit Wine in a virtual X display:
# - its text output reaches the files it is redirected to;
# - the pictures it draws on the virtual clock (--frames at a few early
#   ShowTicks) are the native build's, byte for byte;
# - the window appears and shows the picture, F12 writes a screenshot,
#   Space holds the picture and lets it go on, Alt+Enter switches to full
#   screen and back, and closing the window ends the program with status 0.
#
# The data files come from the native build when it has made them
# (build/hollowmr.dat and hollowmr.s3m); otherwise the test suite's pack
# builder writes a pack the loader accepts.
#
# Environment: NATIVE_BUILD (default build), WIN_BUILD (default build-win32),
# SMOKE_SECONDS (how long the show plays before the screenshot, default 6),
# SMOKE_FRAMES (the --at list of frames compared with the native build).
set -euo pipefail
cd "$(dirname "$0")/.."
root=$(pwd)
native=${NATIVE_BUILD:-build}
winbuild=${WIN_BUILD:-build-win32}
seconds=${SMOKE_SECONDS:-6}
# Two pictures of the opening (noise, logo, fades) and two of the forest
# (the 3D renderer, captions), early enough for an emulated run; at 20 frames
# per second the virtual clock gets there in about 200 frames.
frames=${SMOKE_FRAMES:-1:400,1:1000,150,700}
frame_fps=20
smoke="$root/$winbuild/smoke"

say() { echo "windows-smoke: $*" >&2; }
fail() {
  say "FAILED: $*"
  exit 1
}

# --- packages -------------------------------------------------------------
# wine32 runs the program; wine64 keeps the prefix and its services, so that
# only the program itself needs the 32-bit loader.
dpkg --print-foreign-architectures | grep -qx i386 || dpkg --add-architecture i386
scripts/deps.sh g++-mingw-w64-i686-posix wine32:i386 wine64 wine xvfb x11-utils xdotool imagemagick qemu-user-static

# 32-bit Linux programs (the 32-bit Wine loader) need the kernel's IA-32
# support. Where the kernel has none, qemu's user-mode emulator runs them,
# registered for 32-bit ELF files through binfmt_misc.
binfmt=/proc/sys/fs/binfmt_misc
if ! /lib/ld-linux.so.2 --version >/dev/null 2>&1; then
  say "this kernel cannot run 32-bit programs: the 32-bit Wine loader runs through qemu-i386"
  [ -e "$binfmt/register" ] || mount -t binfmt_misc binfmt_misc "$binfmt"
  [ -e "$binfmt/qemu-i386" ] && echo 1 >"$binfmt/qemu-i386"
  [ -e "$binfmt/qemu-i386" ] ||
    printf '%s' ':qemu-i386:M::\x7fELF\x01\x01\x01\x00\x00\x00\x00\x00\x00\x00\x00\x00\x02\x00\x03\x00:\xff\xff\xff\xff\xff\xfe\xfe\x00\xff\xff\xff\xff\xff\xff\xff\xff\xfe\xff\xff\xff:/usr/bin/qemu-i386-static:F' \
      >"$binfmt/register"
  /lib/ld-linux.so.2 --version >/dev/null 2>&1 || fail "32-bit programs still do not run"
fi
slow=0
if grep -qx enabled "$binfmt/qemu-i386" 2>/dev/null; then
  # Wine maps its shared user data at a fixed address that qemu's own
  # placement of the guest would otherwise take.
  export QEMU_RESERVED_VA=0xf0000000
  slow=1
fi

# --- the cross build ------------------------------------------------------
cmake -S . -B "$winbuild" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
  -DHOLLOWMOOR_TESTS=OFF -DHOLLOWMOOR_BENCH=OFF >/dev/null
cmake --build "$winbuild"
exe="$winbuild/hollowmoor.exe"
objdump=i686-w64-mingw32-objdump
$objdump -f "$exe" | grep -q 'file format pei-i386' || fail "$exe is not a 32-bit Windows program"
# Static: nothing but the system's own DLLs may be imported.
imports=$($objdump -p "$exe" | awk '/DLL Name:/ {print tolower($3)}' | sort -u | tr '\n' ' ')
say "imports: $imports"
# The GUI subsystem (2), read back from the PE optional header: Windows opens
# no console window beside the show.
subsystem=$($objdump -p "$exe" | awk '$1 == "Subsystem" {print $2}')
[ "$subsystem" = 00000002 ] || fail "$exe is built for subsystem $subsystem, not the Windows GUI (00000002)"
say "subsystem: Windows GUI"
for dll in $imports; do
  case "$dll" in
    kernel32.dll | user32.dll | gdi32.dll | ddraw.dll | winmm.dll | msvcrt.dll | advapi32.dll | shell32.dll) ;;
    *) fail "$exe imports $dll: it would not run on its own" ;;
  esac
done

# --- data files -----------------------------------------------------------
rm -rf "$smoke"
mkdir -p "$smoke"
cp "$exe" "$smoke/"
pack=$(find "$native" -maxdepth 1 -name hollowmr.dat -type f 2>/dev/null | head -n 1 || true)
if [ -n "$pack" ]; then
  say "data from the native build: $pack"
  cp "$pack" "$smoke/"
  song=$(find "$native" -maxdepth 1 -name hollowmr.s3m -type f 2>/dev/null | head -n 1 || true)
  [ -z "$song" ] || cp "$song" "$smoke/"
else
  say "no generated data: writing the test pack"
  if [ ! -f "$native/libengine.a" ]; then
    cmake -S . -B "$native" -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
    cmake --build "$native" --target engine
  fi
  g++ -std=c++20 -O1 -Isrc -Itests scripts/write-test-pack.cpp tests/support/pack_builder.cpp \
    tests/support/mesh_builder.cpp "$native/libengine.a" -o "$winbuild/write-test-pack"
  "$winbuild/write-test-pack" "$smoke"
fi

# --- Wine in a virtual display --------------------------------------------
# A 64-bit prefix: its services run natively, and the 32-bit program runs
# in it through the 32-bit loader (WoW64), as on 64-bit Windows.
export WINEPREFIX="$root/$winbuild/wineprefix"
export WINEARCH=win64
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="  # no Mono or Gecko installers
wine=/usr/lib/wine/wine64

pids=()
cleanup() {
  WINEPREFIX="$WINEPREFIX" wineserver -k 2>/dev/null || true
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
}
trap cleanup EXIT

display=:$((90 + RANDOM % 400))
Xvfb "$display" -screen 0 1024x768x24 -nolisten tcp >"$smoke/xvfb.log" 2>&1 &
pids+=($!)
export DISPLAY=$display
for _ in $(seq 50); do
  xdpyinfo >/dev/null 2>&1 && break
  sleep 0.2
done 2>/dev/null || true

# Made once; a prefix left half-made by an interrupted run is made anew.
if [ ! -f "$WINEPREFIX/.smoke-ready" ]; then
  say "making the Wine prefix"
  rm -rf "$WINEPREFIX"
  timeout 1200 "$wine" wineboot -i >"$smoke/wineboot.log" 2>&1 || fail "wineboot: $(tail -n 3 "$smoke/wineboot.log")"
  timeout 600 wineserver -w || true
  [ -f "$WINEPREFIX/drive_c/windows/syswow64/kernel32.dll" ] || fail "the prefix has no 32-bit system"
  touch "$WINEPREFIX/.smoke-ready"
fi

# A windowed program's text still reaches where it is sent.
version=$(cd "$smoke" && timeout 600 "$wine" hollowmoor.exe --version 2>&1 | tr -d '\r')
project_version=$(sed -n 's/^project(hollowmoor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[[ "$version" =~ ^hollowmoor\ ${project_version//./\\.}(\ \(commit\ [0-9a-f]+(,\ with\ changes)?\))?$ ]] ||
  fail "--version printed \"$version\""
say "--version: $version"

# The same pictures as the native build: frames on the virtual clock at a few
# ShowTicks, compared pixel for pixel after decoding.
native_exe="$native/hollowmoor"
[ -x "$native_exe" ] || cmake --build "$native" --target hollowmoor
rm -rf "$smoke/frames-windows" "$smoke/frames-native"
# Started from another folder with no --data, as from a shortcut or a
# console elsewhere: the program finds the data files beside itself, as in
# the zip of scripts/release.sh.
mkdir -p "$smoke/elsewhere"
checked=$(cd "$smoke/elsewhere" && timeout 600 "$wine" ../hollowmoor.exe --check-data 2>&1 | tr -d '\r')
grep -q "^checking the data files in .* (the program's folder)$" <<<"$checked" ||
  fail "--check-data from another folder did not use the program's folder: $checked"
say "--check-data from another folder: $(head -n 1 <<<"$checked")"
started=$(date +%s)
(cd "$smoke/elsewhere" && timeout 1800 "$wine" ../hollowmoor.exe --frames ../frames-windows --at "$frames" --fps $frame_fps \
  >"$smoke/frames.log" 2>&1) || fail "--frames under Wine: $(tail -n 3 "$smoke/frames.log")"
say "frames under Wine took $(($(date +%s) - started))s"
"$native_exe" --frames "$smoke/frames-native" --at "$frames" --fps $frame_fps --data "$smoke" >/dev/null 2>&1 ||
  fail "--frames of the native build failed"
compared=0
differing=0
for native_png in "$smoke"/frames-native/*.png; do
  name=$(basename "$native_png")
  windows_png="$smoke/frames-windows/$name"
  [ -f "$windows_png" ] || fail "the Windows build wrote no $name"
  convert "$native_png" -depth 8 "rgb:$smoke/native.rgb"
  convert "$windows_png" -depth 8 "rgb:$smoke/windows.rgb"
  compared=$((compared + 1))
  if ! cmp -s "$smoke/native.rgb" "$smoke/windows.rgb"; then
    differing=$((differing + 1))
    say "$name differs: $(cmp -l "$smoke/native.rgb" "$smoke/windows.rgb" | wc -l) bytes"
  fi
done
[ "$compared" -eq "$(echo "$frames" | tr ',' '\n' | wc -l)" ] || fail "only $compared frames to compare"
[ "$differing" = 0 ] || fail "$differing of $compared frames differ from the native build's"
say "frames compared with the native build: $compared, all identical"

# Only one thing may differ from a Windows desktop: the program is told the
# answer to its question instead of asking it.
(
  cd "$smoke"
  status=0
  "$wine" hollowmoor.exe --windowed >"$smoke/stdout.log" 2>"$smoke/stderr.log" || status=$?
  echo "$status" >"$smoke/status"
) &
runner=$!
pids+=($runner)

wait_limit=$((slow ? 600 : 60))
window=""
for _ in $(seq $((wait_limit * 2))); do
  window=$(xdotool search --name '^\.hollowmoor\. by mosskind!$' 2>/dev/null | head -n 1 || true)
  [ -n "$window" ] && break
  [ -f "$smoke/status" ] && fail "the program ended before its window appeared (status $(cat "$smoke/status")): $(cat "$smoke/stderr.log")"
  sleep 0.5
done
[ -n "$window" ] || fail "no window after ${wait_limit}s"
say "window $window is up; playing ${seconds}s"
sleep "$seconds"

# The client area must hold the picture: not one flat colour (black
# included). Under the emulator the load phase and the first frames take a
# while, and the show passes through black between scenes, so look several
# times before calling the window blank. The show is dark at night, so only
# the spread and the brightest pixels tell. The window's frame is drawn by
# Wine, so look well inside it.
shown=0
for attempt in $(seq $((slow ? 40 : 10))); do
  [ -f "$smoke/status" ] && fail "the program ended by itself (status $(cat "$smoke/status"))"
  import -window root "$smoke/screenshot.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$smoke/screenshot.png" -crop "$((WIDTH - 40))x$((HEIGHT - 60))+$((X + 20))+$((Y + 40))" +repage \
    "$smoke/client.png"
  read -r mean deviation brightest < <(convert "$smoke/client.png" -colorspace Gray \
    -format '%[fx:mean] %[fx:standard_deviation] %[fx:maxima]\n' info:)
  say "look $attempt: window at ${X},${Y} size ${WIDTH}x${HEIGHT}; client area mean $mean, deviation $deviation, brightest $brightest"
  if awk -v d="$deviation" -v b="$brightest" 'BEGIN { exit !(d > 0.02 && b > 0.2) }'; then
    shown=1
    break
  fi
  cp "$smoke/screenshot.png" "$smoke/blank-$attempt.png"
  sleep 3
done
[ "$shown" = 1 ] || fail "the window does not show the picture (last look: mean $mean, deviation $deviation, brightest $brightest)"
say "screenshot $smoke/screenshot.png"

# F12 writes the picture into the program's folder.
xdotool windowfocus --sync "$window" 2>/dev/null || true
rm -f "$smoke"/hollowmoor-*.png
xdotool key --clearmodifiers F12
for _ in $(seq $((wait_limit * 2))); do
  [ -f "$smoke/hollowmoor-001.png" ] && break
  sleep 0.5
done
[ -f "$smoke/hollowmoor-001.png" ] || fail "F12 wrote no screenshot"
say "F12: $(cd "$smoke" && ls hollowmoor-*.png | tr '\n' ' ')"

# Space holds the picture (and the clock and the sound with it); Space again
# lets the show go on.
client_shot() { # NAME: the window's client area, as on the screen now
  import -window root "$smoke/$1.png"
  eval "$(xdotool getwindowgeometry --shell "$window")"
  convert "$smoke/$1.png" -crop "${WIDTH}x${HEIGHT}+${X}+${Y}" +repage "$smoke/$1-client.png"
}
changed() { compare -metric AE "$smoke/$1-client.png" "$smoke/$2-client.png" null: 2>&1 || true; }
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers space
sleep 1
client_shot paused-a
sleep 2
client_shot paused-b
held=$(changed paused-a paused-b)
[ "$held" = 0 ] || fail "Space did not hold the picture ($held pixels changed in 2 s)"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers space
went=0
for _ in $(seq $((wait_limit * 2))); do
  sleep 0.5
  client_shot going
  [ "$(changed paused-b going)" != 0 ] && { went=1; break; }
done
[ "$went" = 1 ] || fail "the second Space did not let the show go on"
say "Space: the picture held for 2 s, then went on"

# Alt+Enter: the window covers the screen, then takes its place back.
eval "$(xdotool getwindowgeometry --shell "$window")"
windowed="${WIDTH}x${HEIGHT}"
switched() { # the geometry to wait for
  for _ in $(seq $((wait_limit * 2))); do
    eval "$(xdotool getwindowgeometry --shell "$window")"
    [ "${WIDTH}x${HEIGHT}" = "$1" ] && return 0
    sleep 0.5
  done
  return 1
}
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+Return
switched 1024x768 || fail "Alt+Enter left the window at ${WIDTH}x${HEIGHT}"
import -window root "$smoke/fullscreen.png"
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+Return
switched "$windowed" || fail "the second Alt+Enter left the window at ${WIDTH}x${HEIGHT}, not $windowed"
say "Alt+Enter: $windowed -> 1024x768 -> $windowed"

# Close the window as a user would (Alt+F4 reaches it as the close command).
# (Without a window manager, focusing is all there is.)
xdotool windowfocus --sync "$window" 2>/dev/null || true
xdotool key --clearmodifiers alt+F4
for _ in $(seq $((wait_limit * 2))); do
  [ -f "$smoke/status" ] && break
  sleep 0.5
done
[ -f "$smoke/status" ] || fail "the program is still running ${wait_limit}s after its window was closed"
status=$(cat "$smoke/status")
[ "$status" = 0 ] || fail "the program ended with status $status: $(cat "$smoke/stderr.log")"
xdotool search --name '^\.hollowmoor\. by mosskind!$' >/dev/null 2>&1 && fail "the window is still there"
say "passed: picture shown, window closed, status 0"
echo "windows smoke: 1 passed, 0 failed"

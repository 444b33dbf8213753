#!/usr/bin/env bash
# Faults from outside the program, played against the real binary: an
# encoder that gives up, names that look like options, full disks, files
# that are not files, a module that asks for too much and a show without
# its music. Each must end with a message, a non-zero status where the
# job failed, and no half-written file left behind.
# Usage: faults.sh HOLLOWMOOR DATA_DIR
set -uo pipefail
bin="$(realpath "$1")"
data="$(realpath "$2")"
work="$(mktemp -d)"
mounted=""
cleanup() {
  [ -n "$mounted" ] && umount "$mounted" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
failures=0
check() {  # check WHAT CONDITION...
  local what="$1"
  shift
  if "$@"; then echo "ok: $what"; else echo "FAILED: $what"; failures=$((failures + 1)); fi
}
has() { grep -qF -- "$2" "$1"; }
cd "$work" || exit 1

# 1. An ffmpeg that refuses to encode: no SIGPIPE, its status and last line
# said, no partial files.
mkdir -p fake/refuse fake/record
cat > fake/refuse/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; esac
echo "Unknown encoder 'libx264'" >&2
exit 3
SH
cat > fake/record/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; esac
echo "$@" >> "$FFMPEG_ARGS"
for last; do :; done
cat > /dev/null
: > "$last"
SH
chmod +x fake/*/ffmpeg
mkdir cap1 && (cd cap1 && PATH="$work/fake/refuse:$PATH" "$bin" --capture out.mp4 --data "$data" --until-scene 2 2> err)
status=$?
check "capture with a refusing ffmpeg exits 1, not by a signal (status $status)" test "$status" = 1
check "capture names ffmpeg's status and last line" has cap1/err "ffmpeg exit status 3: Unknown encoder 'libx264'"
check "capture leaves nothing behind" test "$(ls cap1)" = "err"

# An output name beginning with '-' reaches ffmpeg as a file, never an option.
mkdir cap2 && (cd cap2 && FFMPEG_ARGS="$work/cap2/args" PATH="$work/fake/record:$PATH" \
  "$bin" --capture -y.mp4 --data "$data" --until-scene 2 2> err)
status=$?
check "capture into -y.mp4 succeeds (status $status)" test "$status" = 0
check "ffmpeg is given ./-y.mp4" has cap2/args "./-y.mp4"
check "no argument begins with -y.mp4" bash -c "! grep -qE \"(^| )'?-y\\.mp4\" cap2/args"
check "the capture -y.mp4 exists" test -f cap2/-y.mp4

# 2. and 3. A show without its music says so, and --wav says it writes silence.
mkdir nomusic && cp "$data/hollowmr.dat" nomusic/
"$bin" --headless --seconds 1 --data nomusic > /dev/null 2> nomusic.err
status=$?
check "a show without its module still runs (status $status)" test "$status" = 0
check "and says the module cannot be read" has nomusic.err "cannot read hollowmr.s3m in folder $work/nomusic: no such file; the show goes on without music"
: > nomusic/hollowmr.s3m
"$bin" --wav silent.wav --until-scene 2 --data nomusic 2> silent.err
check "an empty module is named" has silent.err "hollowmr.s3m in folder $work/nomusic is empty"
check "--wav says it holds silence" has silent.err "silent.wav will hold silence"

# 5. FIFOs named like the data files block nothing.
mkdir fifo && mkfifo fifo/hollowmr.dat fifo/hollowmr.s3m
timeout 20 "$bin" --check-data fifo > fifo.out 2>&1
status=$?
check "--check-data on FIFOs ends at once with status 1 (status $status)" test "$status" = 1
check "--check-data says the pack is not a regular file" has fifo.out "cannot read hollowmr.dat in folder $work/fifo: not a regular file"
timeout 20 "$bin" --headless --data fifo > /dev/null 2> fifo.err
status=$?
check "the show on a FIFO pack ends with status 1 (status $status)" test "$status" = 1
check "the show says the pack is not a regular file" has fifo.err "not a regular file"
rm fifo/hollowmr.dat && mkdir fifo/hollowmr.dat
timeout 20 "$bin" --headless --data fifo > /dev/null 2> folder.err
check "a folder named hollowmr.dat is named as one" has folder.err "cannot read hollowmr.dat in folder $work/fifo: a folder"

# 7. A module whose 100 instruments name one header claiming the whole file.
if command -v python3 > /dev/null; then
python3 - crafted.s3m <<'PY'
import struct, sys
m = bytearray(b"\x11" * 262144)
m[:0x260] = bytes(0x260)
m[0x1D] = 16
m[0x2C:0x30] = b"SCRM"
struct.pack_into("<HHHH", m, 0x20, 2, 100, 0, 0)
struct.pack_into("<H", m, 0x2A, 2)
m[0x60:0x62] = b"\xff\xff"
for i in range(100):
    struct.pack_into("<H", m, 0x62 + 2 * i, 0x20)
h = 0x200
m[h] = 1
struct.pack_into("<HI", m, h + 0x0E, 1, 0xFFFFFFFF)
m[h + 0x1C] = 64
struct.pack_into("<I", m, h + 0x20, 8363)
open(sys.argv[1], "wb").write(m)
PY
"$bin" --render-music crafted.s3m crafted.wav --seconds 2 2> crafted.err
status=$?
check "a module asking for 100 copies of itself is refused (status $status)" test "$status" = 1
check "with a message saying why" has crafted.err "more than 4 times the file's 262144 bytes"
check "and no WAV" test ! -e crafted.wav
else
  echo "skipped: the crafted module (python3 writes it)"
fi

# 8. Full disks. /dev/full takes the open and refuses the bytes.
"$bin" --render-music "$data/hollowmr.s3m" /dev/full --seconds 2 2> devfull.err
status=$?
check "--render-music into /dev/full fails (status $status)" test "$status" = 1
check "and /dev/full is still the device" test -c /dev/full
# A tiny tmpfs fills up part-way, where mounting is allowed.
mkdir full
if mount -t tmpfs -o size=200k tmpfs full 2>/dev/null; then
  mounted="$work/full"
  "$bin" --frames full/frames --every 50 --until-scene 2 --data "$data" 2> frames.err
  status=$?
  check "--frames on a full disk exits 1 (status $status)" test "$status" = 1
  check "no half-written frame: every PNG left ends with IEND" \
    bash -c 'for f in full/frames/*.png; do tail -c 8 "$f" | grep -q IEND || exit 1; done'
  check "no temporary frame left" bash -c '! ls full/frames | grep -q part'
  rm -rf full/frames
  "$bin" --wav full/show.wav --until-scene 2 --data "$data" 2> wav.err
  status=$?
  check "--wav on a full disk exits 1 (status $status)" test "$status" = 1
  "$bin" --render-music "$data/hollowmr.s3m" full/music.wav --seconds 30 2> render.err
  status=$?
  check "--render-music on a full disk exits 1 (status $status)" test "$status" = 1
  check "no WAV and no temporary left" test -z "$(ls full)"
else
  echo "skipped: the tiny tmpfs (mounting is not allowed here)"
fi

# --bench --json finds an unwritable path before the run.
timeout 20 "$bin" --bench --json "$work/no/such/folder/figures.json" --data "$data" > /dev/null 2> bench.err
status=$?
check "--bench refuses an unwritable --json at once (status $status)" test "$status" = 1
check "and names it" has bench.err "cannot write $work/no/such/folder/figures.json"

echo "faults: $failures failed"
[ "$failures" = 0 ]

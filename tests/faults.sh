#!/usr/bin/env bash
# Faults from outside the program, played against the real binary: an
# encoder that gives up or gets stuck, names that look like options or are
# as long as names may be, full disks, files that are not files, a module
# that asks for too much or is cut short, a show without its music, runs
# stopped by SIGINT or SIGTERM, two runs writing one name and a WAV into a
# pipe. Each must end with a message, a non-zero status where the job
# failed, and no half-written file left behind.
# Usage: faults.sh HOLLOWMOOR DATA_DIR
set -uo pipefail
bin="$(realpath "$1")"
data="$(realpath "$2")"
work="$(mktemp -d)"
mounted=()  # every tmpfs mounted here, unmounted at the end
cleanup() {
  for m in "${mounted[@]}"; do umount "$m" 2>/dev/null; done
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
# An encoder that stops reading is noticed after 30 s: it is stopped, the
# run says so, cleans up and exits 1. It runs beside the checks below.
mkdir -p fake/stuck stuck
cat > fake/stuck/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; esac
echo $$ > "$STUCK_PID"
echo "waiting for nothing" >&2
exec sleep 600
SH
chmod +x fake/stuck/ffmpeg
(cd stuck && STUCK_PID="$work/stuck.pid" PATH="$work/fake/stuck:$PATH" \
  timeout 90 "$bin" --capture out.mp4 --data "$data" 2> "$work/stuck.err"; echo $? > "$work/stuck.status") &
stuck_run=$!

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
  mounted+=("$work/full")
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

# Interrupted runs: SIGINT or SIGTERM while a file is being written removes
# every temporary file, stops the encoder, says so in one line and exits
# 128 + the signal. Job control gives the background runs a SIGINT of their
# own, as a terminal's Ctrl+C would.
mkdir -p fake/slow
cat > fake/slow/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; esac
echo $$ >> "$SLOW_PIDS"
exec cat > /dev/null
SH
chmod +x fake/slow/ffmpeg
set -m
interrupt() {  # interrupt NAME SIGNAL STATUS COMMAND...: COMMAND runs in folder NAME
  local name="$1" signal="$2" want="$3"
  shift 3
  mkdir "$name"
  (cd "$name" && exec "$@" 2> "$work/$name.err") &
  local pid=$! status
  for _ in $(seq 300); do [ -n "$(ls -A "$name")" ] && break; sleep 0.1; done
  sleep 0.5
  kill -s "$signal" "$pid"
  wait "$pid"
  status=$?
  check "$name: $signal ends the run with status $want (status $status)" test "$status" = "$want"
  check "$name: no file left behind" test -z "$(ls -A "$name")"
  check "$name: one line says so" test "$(grep -c "stopped by SIG$signal; unfinished files removed" "$name.err")" = 1
}
interrupt render-int INT 130 "$bin" --render-music "$data/hollowmr.s3m" out.wav --seconds 36000
interrupt wav-term TERM 143 "$bin" --wav out.wav --data "$data"
SLOW_PIDS="$work/slow.pids" PATH="$work/fake/slow:$PATH" \
  interrupt capture-int INT 130 "$bin" --capture out.mp4 --data "$data"
check "capture-int: ffmpeg is stopped too" bash -c '! kill -0 $(cat slow.pids) 2> /dev/null'
interrupt bench-term TERM 143 "$bin" --bench --json out.json --data "$data"
set +m

# Two runs writing one name use temporary files of their own: the one that
# finishes first cannot take the other's file, and both succeed.
mkdir same
(cd same && "$bin" --wav same.wav --seconds 12 --data "$data" 2> ../same-a.err; echo $? > ../same-a.status) &
run_a=$!
for _ in $(seq 300); do ls same | grep -q part && break; sleep 0.1; done
(cd same && "$bin" --render-music "$data/hollowmr.s3m" same.wav --seconds 1 2> ../same-b.err)
status=$?
wait "$run_a"
check "the short run into same.wav succeeds (status $status)" test "$status" = 0
check "the long run into same.wav succeeds too (status $(cat same-a.status))" test "$(cat same-a.status)" = 0
check "same.wav is the long run's whole WAV" test "$(stat -c %s same/same.wav)" = $((44 + 12 * 44100 * 4))
check "and nothing else is left" test "$(ls -A same)" = same.wav

# Names of any legal length: 255 bytes for a WAV, 250 for a capture.
long255="$(printf 'w%.0s' $(seq 251)).wav"
long250="$(printf 'c%.0s' $(seq 246)).mp4"
mkdir long
(cd long && "$bin" --render-music "$data/hollowmr.s3m" "$long255" --seconds 1 2> ../long-wav.err)
status=$?
check "a WAV named with 255 bytes is written (status $status)" test "$status" = 0 -a -f "long/$long255"
(cd long && FFMPEG_ARGS=/dev/null PATH="$work/fake/record:$PATH" \
  "$bin" --capture "$long250" --seconds 1 --data "$data" 2> ../long-cap.err)
status=$?
check "a capture named with 250 bytes is written (status $status)" test "$status" = 0 -a -f "long/$long250"
check "and nothing else is left" test "$(ls -A long | wc -l)" = 2

# A module cut short still plays, and says what it lacks.
mkdir short && cp "$data/hollowmr.dat" short/
head -c 100000 "$data/hollowmr.s3m" > short/hollowmr.s3m
"$bin" --check-data short > short-check.out 2>&1
status=$?
check "--check-data finds a module cut short (status $status)" test "$status" = 1
check "and says where it ends" has short-check.out "hollowmr.s3m: ends early, at byte 100000 of the"
check "and what is missing, by count" grep -qE "past the end: .*sample data of instruments: [0-9]+ of [0-9]+" short-check.out
"$bin" --headless --seconds 1 --data short > /dev/null 2> short-show.err
status=$?
check "the show plays a module cut short (status $status)" test "$status" = 0
check "and says on stderr that it ends early" has short-show.err "hollowmr.s3m in folder $work/short ends early"

# A WAV into a pipe: the real header first where the length is known, the
# streaming form (sizes 0xFFFFFFFF) where it is not.
u32() { od -An -tu4 -j "$2" -N4 "$1" | tr -d ' '; }
"$bin" --render-music "$data/hollowmr.s3m" /dev/stdout --seconds 1 2> pipe-render.err | cat > pipe-render.wav
status=${PIPESTATUS[0]}
check "--render-music into a pipe succeeds (status $status)" test "$status" = 0
check "with the real sizes in its header" test "$(u32 pipe-render.wav 4)/$(u32 pipe-render.wav 40)" = "176436/176400"
check "and all its samples" test "$(stat -c %s pipe-render.wav)" = 176444
"$bin" --wav /dev/stdout --until-scene 2 --data "$data" 2> pipe-wav.err | cat > pipe-wav.wav
status=${PIPESTATUS[0]}
check "--wav --until-scene into a pipe succeeds (status $status)" test "$status" = 0
check "in the streaming form" test "$(u32 pipe-wav.wav 4)/$(u32 pipe-wav.wav 40)" = "4294967295/4294967295"
"$bin" --wav /dev/stdout --seconds 2 --data "$data" 2> /dev/null | cat > pipe-seconds.wav
check "--wav --seconds into a pipe says its length first" \
  test "$(u32 pipe-seconds.wav 40)/$(stat -c %s pipe-seconds.wav)" = "352800/352844"

# The capture's closing line counts the frames the encoder took.
mkdir -p fake/count count
cat > fake/count/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; *rawvideo*) wc -c > "$FED";; esac
for last; do :; done
: > "$last"
SH
chmod +x fake/count/ffmpeg
(cd count && FED="$work/fed" PATH="$work/fake/count:$PATH" \
  "$bin" --capture c.mp4 --seconds 2 --fps 25 --data "$data" 2> ../count.err)
check "the closing line counts 50 frames for 2 s at 25 fps" has count.err "wrote c.mp4: 50 frames at 25 fps"
check "and the encoder took 50" test "$(cat fed)" = $((50 * 320 * 200 * 3))

# "cannot write" gives the system's reason, before anything is rendered.
touch plain
long256="$(printf 'n%.0s' $(seq 252)).wav"
while IFS='|' read -r what args says; do
  # shellcheck disable=SC2086
  timeout 20 "$bin" $args > /dev/null 2> reason.err
  status=$?
  check "$what fails at once (status $status)" test "$status" = 1
  check "$what names the reason" has reason.err "$says"
  check "$what renders nothing first" bash -c '! grep -q "as asked\|rendered" reason.err'
done <<CASES
--render-music into a missing folder|--render-music $data/hollowmr.s3m /nonexistent/dir/y.wav --seconds 5|cannot write /nonexistent/dir/y.wav: no such file or directory
--capture into a missing folder|--capture /nonexistent/dir/c.mp4 --data $data|cannot write /nonexistent/dir/c.mp4: no such file or directory
--wav under a file|--wav plain/x.wav --data $data|cannot write plain/x.wav: not a directory
--render-music with a 256-byte name|--render-music $data/hollowmr.s3m $long256 --seconds 5|cannot write $long256: file name too long
--frames into a file|--frames plain --at 0 --data $data|cannot write plain: not a directory
CASES

# A folder that exists and cannot be written, and a disk full under ffmpeg.
mkdir readonly fullcap
if mount -t tmpfs -o size=64k,ro tmpfs readonly 2>/dev/null; then
  mounted+=("$work/readonly")
  timeout 20 "$bin" --frames readonly --every 1000 --data "$data" 2> readonly.err
  status=$?
  check "--frames into a read-only folder fails before the run (status $status)" test "$status" = 1
  check "and says why" has readonly.err "cannot write readonly: read-only file system"
  umount readonly
else
  echo "skipped: the read-only folder (mounting is not allowed here)"
fi
mkdir -p fake/nospace
cat > fake/nospace/ffmpeg <<'SH'
#!/bin/sh
case "$*" in *-version*) exit 0;; esac
head -c 192000 > /dev/null
echo "frame=    1 fps=0.0 q=0.0 size=       0kB" >&2
echo "Error writing trailer: No space left on device" >&2
exit 1
SH
chmod +x fake/nospace/ffmpeg
if mount -t tmpfs -o size=64k tmpfs fullcap 2>/dev/null; then
  mounted+=("$work/fullcap")
  dd if=/dev/zero of=fullcap/filler bs=4k 2>/dev/null
  PATH="$work/fake/nospace:$PATH" "$bin" --capture fullcap/c.mp4 --data "$data" 2> nospace.err
  status=$?
  check "a capture onto a full disk fails (status $status)" test "$status" = 1
  check "with ffmpeg's last line, kept though its disk is full" \
    has nospace.err "ffmpeg exit status 1: Error writing trailer: No space left on device"
  check "leaving nothing" test "$(ls -A fullcap)" = filler
  umount fullcap
else
  echo "skipped: the full disk under ffmpeg (mounting is not allowed here)"
fi

# The stuck encoder started at the top.
wait "$stuck_run"
check "a stuck encoder ends the capture with status 1 (status $(cat stuck.status))" test "$(cat stuck.status)" = 1
check "and says it was stopped" has stuck.err "ffmpeg took no frame for 30 s and was stopped: waiting for nothing"
check "the encoder is gone" bash -c '! kill -0 $(cat stuck.pid) 2> /dev/null'
check "and nothing is left" test -z "$(ls -A stuck)"

echo "faults: $failures failed"
[ "$failures" = 0 ]

#!/usr/bin/env bash
# One contact sheet per scene: eight frames at evenly spaced moments of each
# scene, tiled four by two with their ShowTicks underneath.
#
#   scripts/contact-sheets.sh [OUT_DIR] [DATA_DIR] [PER_SCENE]
#
# OUT_DIR defaults to build/contact-sheets, DATA_DIR to build (the folder with
# hollowmr.dat), PER_SCENE to 8. Needs build/hollowmoor and ImageMagick's
# montage (installed when missing). The labels are drawn with DejaVu Sans,
# which the project installs: ImageMagick's own default font may be absent.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/build/contact-sheets}"
data="${2:-$root/build}"
per="${3:-8}"
bin="${HOLLOWMOOR:-$root/build/hollowmoor}"

command -v montage >/dev/null || "$root/scripts/deps.sh" imagemagick
"$root/scripts/deps.sh" fonts-dejavu-core
font=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf

frames="$out/frames"
rm -rf "$frames"
mkdir -p "$frames"

# Each scene's length in ticks, from the headless report: first and last
# ShowTicks per scene (scene 1 counts its own ticks from 0, as SceneTicks do).
at=""
while read -r scene first last count; do
  [[ "$scene" =~ ^[0-9]+$ ]] || continue
  [ "$count" -gt 0 ] || continue
  len=$((last - first))
  for ((i = 0; i < per; i++)); do
    # The middle of each of `per` equal slices: no sheet starts on a black
    # fade-in frame or ends on the frame the next scene replaces.
    at+="${at:+,}$scene:$(((2 * i + 1) * len / (2 * per)))"
  done
done < <("$bin" --headless --data "$data")

"$bin" --frames "$frames" --at "$at" --data "$data" --nosound

for ((k = 1; k <= 13; k++)); do
  name=$(printf 'scene%02d' "$k")
  shopt -s nullglob
  files=("$frames/$name"-*.png)
  shopt -u nullglob
  [ ${#files[@]} -gt 0 ] || { echo "scene $k: no frames" >&2; continue; }
  montage "${files[@]}" -tile 4x -geometry 640x400+4+4 -filter point \
    -set label '%t' -font "$font" -pointsize 16 -background '#202020' -fill '#e0e0e0' \
    -title "scene $k" "$out/$name.png"
  echo "$out/$name.png"
done

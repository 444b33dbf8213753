#!/usr/bin/env bash
# The rooms of src/ stand in layers, and a room includes only rooms of the
# layers below its own: the frame is drawn from the top down and nothing
# reaches back up. Rooms on one line share a layer and do not include each
# other. This reads every #include "room/..." below src/ and fails naming
# each one that runs sideways or up, and any room not placed in a layer.
# Usage: check-layers.sh [SRC_DIR]   (default: the src/ beside this script)
set -euo pipefail
src="${1:-$(dirname "$0")/../src}"

# Top to bottom.
layers=(
  "app"
  "timeline"
  "render"
  "raster assets"
  "geometry effects music"
  "shell"
  "platform png"
)

declare -A level
for i in "${!layers[@]}"; do
  for room in ${layers[$i]}; do level[$room]=$i; done
done

faults=0
for dir in "$src"/*/; do
  room="$(basename "$dir")"
  if [ -z "${level[$room]+set}" ]; then
    echo "src/$room: a room in no layer; place it in scripts/check-layers.sh"
    faults=$((faults + 1))
  fi
done

while IFS=: read -r file line text; do
  from="${file#"$src"/}"
  from="${from%%/*}"
  [[ $text =~ \"([^/\"]+)/ ]] || continue
  to="${BASH_REMATCH[1]}"
  [ "$from" = "$to" ] && continue
  [ -z "${level[$from]+set}" ] && continue  # reported above
  if [ -z "${level[$to]+set}" ]; then
    [ -d "$src/$to" ] || continue  # a header from elsewhere, such as a library's "foo/bar.h"
  elif [ "${level[$to]}" -gt "${level[$from]}" ]; then
    continue
  fi
  echo "${file#"$src"/}:$line: $from includes \"$to/...\", which is not below it"
  faults=$((faults + 1))
done < <(grep -rnE '^[[:space:]]*#[[:space:]]*include[[:space:]]*"[^/"]+/' "$src" --include='*.h' --include='*.cpp' --include='*.cc' || true)

if [ "$faults" -ne 0 ]; then
  echo "$faults fault(s) in the layering"
  exit 1
fi
order=""
for layer in "${layers[@]}"; do order+="${order:+ > }${layer// /, }"; done
echo "includes follow the layers: $order"

#!/usr/bin/env bash
# Installs what is missing, builds, and plays the show from the build folder.
# Arguments are passed to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build
cd build
exec ./hollowmoor "$@"

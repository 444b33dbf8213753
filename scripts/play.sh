#!/usr/bin/env bash
# Installs what is missing, builds, and plays the show from the build folder.
# Arguments are passed to the program (try --help).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
# Only what the show needs: the program and its two data files (the tests,
# tools and benchmarks are scripts/test.sh's business).
cmake --build build --target hollowmoor pack song
cd build
exec ./hollowmoor "$@"

#!/usr/bin/env bash
# Builds the show for a web browser and serves it on this machine.
#
#   scripts/web.sh [--build-only] [--port N]
#
# Installs what is missing (Debian's emscripten, and what the native build
# needs to make the data files), builds into build-web/ the page (index.html),
# hollowmoor.js and hollowmoor.wasm, copies hollowmr.dat and hollowmr.s3m from
# the native build beside them, and serves build-web/ on 127.0.0.1 (port 8000
# unless --port says otherwise). --build-only stops after the build.
set -euo pipefail
cd "$(dirname "$0")/.."

build_only=0
port=8000
while [ $# -gt 0 ]; do
  case "$1" in
    --build-only) build_only=1 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    *) echo "usage: scripts/web.sh [--build-only] [--port N]" >&2; exit 2 ;;
  esac
  shift
done

scripts/deps.sh emscripten python3
# Debian's emscripten finds the node modules it runs (acorn) only here.
export NODE_PATH=/usr/share/nodejs
launcher=()
if command -v ccache >/dev/null; then
  launcher=(-DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache)
fi

# The data files are made by the native generators, as for the desktop.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target pack song

emcmake cmake -S . -B build-web -G Ninja -DCMAKE_BUILD_TYPE=Release -DHOLLOWMOOR_PLATFORM=web \
  -DHOLLOWMOOR_TESTS=OFF -DHOLLOWMOOR_BENCH=OFF "${launcher[@]}" >/dev/null
cmake --build build-web --target hollowmoor
cp build/hollowmr.dat build/hollowmr.s3m build-web/

# Compressed twins for servers that offer them (web_serve.py below does; so
# does nginx's gzip_static): the data travels at about half its size.
total=0
packed=0
for f in index.html hollowmoor.js hollowmoor.wasm hollowmr.dat hollowmr.s3m; do
  gzip -9 -n -k -f "build-web/$f"
  total=$((total + $(stat -c %s "build-web/$f")))
  packed=$((packed + $(stat -c %s "build-web/$f.gz")))
done
echo "build-web/: the page and what it loads, $total bytes ($packed bytes compressed)"
[ "$build_only" -eq 1 ] && exit 0

echo "hollowmoor: open http://127.0.0.1:$port/ in a browser (Ctrl+C stops the server)"
exec python3 scripts/web_serve.py "$port" build-web

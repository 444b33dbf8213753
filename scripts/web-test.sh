#!/usr/bin/env bash
# The web page in headless Chromium, with no display: builds the page
# (scripts/web.sh --build-only) and the native program, serves build-web/ on a
# free local port, and runs tests/web/page_test.cjs against it. Installs
# Debian's chromium and, from npm, playwright-core to drive it.
#
#   scripts/web-test.sh [--shot SCENE FILE | --measure SECONDS]
#
# WEB_ROOT=DIR serves DIR instead of build-web/, without building the page:
# an unpacked web archive of scripts/release.sh, say.
set -euo pipefail
cd "$(dirname "$0")/.."

[ -n "${WEB_ROOT:-}" ] || scripts/web.sh --build-only
scripts/deps.sh chromium
command -v npm >/dev/null || scripts/deps.sh npm
cmake --build build --target hollowmoor

tools_dir=build-web/web-test
if [ ! -d "$tools_dir/node_modules/playwright-core" ]; then
  mkdir -p "$tools_dir"
  npm install --prefix "$tools_dir" --no-audit --no-fund --silent playwright-core@1.57.0
fi

port="$(python3 -c 'import socket; s = socket.socket(); s.bind(("127.0.0.1", 0)); print(s.getsockname()[1])')"
web_root=$(realpath "${WEB_ROOT:-build-web}")
python3 scripts/web_serve.py "$port" "$web_root" >/dev/null 2>&1 &
server=$!
trap 'kill "$server" 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  python3 -c "import urllib.request; urllib.request.urlopen('http://127.0.0.1:$port/index.html')" 2>/dev/null && break
  sleep 0.1
done

# The test copies the page into folders of its own under the served root
# (a missing and a damaged pack), so it runs from that root.
root=$(pwd)
cd "$web_root"
mkdir -p web-test/run
NODE_PATH="$root/$tools_dir/node_modules" node "$root/tests/web/page_test.cjs" "http://127.0.0.1:$port/" \
  "$root/build/hollowmoor" "$root/build" web-test/run "$@"

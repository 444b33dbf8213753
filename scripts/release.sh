#!/usr/bin/env bash
# Builds the show's downloads into dist/:
#   hollowmoor_VERSION_ARCH.deb       the Debian package (CPack) of the native build
#   hollowmoor-VERSION-win32.zip      hollowmoor.exe, its two data files, README.txt and
#                                     the licences, to unpack anywhere and double-click
#   hollowmoor-VERSION-web.tar.gz     the page, its script, wasm and data: any static
#                                     file server serves the unpacked folder
#
#   scripts/release.sh [deb] [win32] [web]     (all three unless some are named)
#
# It installs what it needs and reuses the builds the other scripts make:
# build/ (Release), build-win32/ (scripts/windows-smoke.sh) and build-web/
# (scripts/web.sh), building in each only what the packages hold.
set -euo pipefail
cd "$(dirname "$0")/.."

want_deb=0 want_win32=0 want_web=0
[ $# -eq 0 ] && set -- deb win32 web
for part in "$@"; do
  case "$part" in
    deb) want_deb=1 ;;
    win32) want_win32=1 ;;
    web) want_web=1 ;;
    *) echo "usage: scripts/release.sh [deb] [win32] [web]" >&2; exit 2 ;;
  esac
done

say() { echo "release: $*" >&2; }
version=$(sed -n 's/^project(hollowmoor VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)
[ -n "$version" ] || { say "no version in CMakeLists.txt"; exit 1; }

# git names the commit in --version; zip packs the Windows download (and unzip
# lists it); CPack
# reads the program's shared libraries with file and dpkg-shlibdeps.
scripts/deps.sh git zip unzip file dpkg-dev
mkdir -p dist

# The native build makes the data files every package carries.
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build --target hollowmoor pack song manpage icons

# Text files for Windows: CRLF line ends, .txt names.
crlf() { sed 's/\r$//; s/$/\r/' "$1" >"$2"; }

if [ "$want_deb" = 1 ]; then
  rm -rf build/cpack
  cpack --config build/CPackConfig.cmake -B build/cpack >/dev/null
  deb=$(ls build/cpack/hollowmoor_"$version"_*.deb)
  cp "$deb" dist/
  say "dist/$(basename "$deb"): $(dpkg-deb -f "$deb" Depends)"
fi

if [ "$want_win32" = 1 ]; then
  scripts/deps.sh g++-mingw-w64-i686-posix
  # Configured as scripts/windows-smoke.sh configures it, so either reuses
  # the other's build.
  cmake -S . -B build-win32 -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-i686.cmake \
    -DHOLLOWMOOR_TESTS=OFF -DHOLLOWMOOR_BENCH=OFF >/dev/null
  cmake --build build-win32 --target hollowmoor
  stage=build-win32/release
  rm -rf "$stage"
  mkdir -p "$stage"
  cp build-win32/hollowmoor.exe build/hollowmr.dat build/hollowmr.s3m "$stage/"
  sed "s/@VERSION@/$version/" packaging/README-win32.txt >"$stage/README.in"
  crlf "$stage/README.in" "$stage/README.txt"
  rm "$stage/README.in"
  crlf LICENSE "$stage/LICENSE.txt"
  crlf THIRD_PARTY.md "$stage/THIRD_PARTY.txt"
  zip_file="dist/hollowmoor-$version-win32.zip"
  rm -f "$zip_file"
  (cd "$stage" && zip -q -X -9 "../../$zip_file" hollowmoor.exe hollowmr.dat hollowmr.s3m README.txt LICENSE.txt THIRD_PARTY.txt)
  say "$zip_file: $(unzip -Z1 "$zip_file" | tr '\n' ' ')"
fi

if [ "$want_web" = 1 ]; then
  scripts/web.sh --build-only >/dev/null
  name="hollowmoor-$version-web"
  stage=build-web/release
  rm -rf "$stage"
  mkdir -p "$stage/$name"
  cp build-web/index.html build-web/hollowmoor.js build-web/hollowmoor.wasm build-web/hollowmr.dat \
    build-web/hollowmr.s3m LICENSE THIRD_PARTY.md "$stage/$name/"
  # The compressed twins web.sh made, for servers that offer them.
  for f in index.html hollowmoor.js hollowmoor.wasm hollowmr.dat hollowmr.s3m; do
    cp "build-web/$f.gz" "$stage/$name/"
  done
  tar -C "$stage" --owner=0 --group=0 --numeric-owner --sort=name -czf "dist/$name.tar.gz" "$name"
  say "dist/$name.tar.gz: $(tar -tzf "dist/$name.tar.gz" | tr '\n' ' ')"
fi

ls -l dist/

#!/usr/bin/env bash
# Builds the Debian package build/prael_VERSION_amd64.deb: the game as
# installed under /usr, the program in /usr/games, the engine library in
# /usr/lib/prael, the data in /usr/share/prael; its library dependencies are
# read off the binaries by dpkg-shlibdeps. Then lintian checks it.
#   scripts/package.sh [build-dir]
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=$(realpath -m "${1:-$root/build}")
"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build" -DCMAKE_INSTALL_PREFIX=/usr -DCMAKE_INSTALL_BINDIR=games -DCMAKE_INSTALL_LIBDIR=lib
rm -f "$build"/prael_*_amd64.deb
mkdir -p "$build/package"
(cd "$build" && cpack -G DEB -B "$build/package" >"$build/package/cpack.log" 2>&1) ||
  { cat "$build/package/cpack.log" >&2; exit 1; }
mv "$build"/package/prael_*_amd64.deb "$build/"
deb=$(ls "$build"/prael_*_amd64.deb)
lintian --fail-on error "$deb"
echo "$deb"

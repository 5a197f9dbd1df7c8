#!/bin/sh
# Builds the Debian package from a Release build of the two programs alone (no tests, no
# benchmarks), beside the build that runs the tests, and leaves it as OUT_DIR/qeb-programmer.deb.
# Usage: build_deb.sh SOURCE_DIR OUT_DIR [COMPILER_LAUNCHER]
set -eu
source=$1 out=$2 launcher=${3:-}

build=$out/build
cmake -S "$source" -B "$build" -DCMAKE_BUILD_TYPE=Release -DQEB_BUILD_TESTS=OFF \
    -DQEB_BUILD_BENCH=OFF ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher} >/dev/null
cmake --build "$build" -j2 >/dev/null
rm -f "$build"/*.deb
(cd "$build" && cpack -G DEB >/dev/null)
set -- "$build"/qeb-programmer_*.deb
[ -f "$1" ] || { echo "cpack made no package"; exit 1; }
cp "$1" "$out/qeb-programmer.deb"
echo "built $(basename "$1")"

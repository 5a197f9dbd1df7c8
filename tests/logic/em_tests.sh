#!/bin/sh
# Builds the logic's tests with emscripten (em++) and runs them under node.
#   sh tests/logic/em_tests.sh SOURCE_DIR BUILD_DIR
# Exits 77 (skipped) where em++ or node is missing, unless CI is set: CI installs emscripten
# (tools/install-deps.sh --tests), so there a missing compiler is a failure.
set -eu
source_dir=${1:?source folder}
build_dir=${2:?build folder}

missing=""
command -v em++ >/dev/null 2>&1 || missing="em++ (Debian package emscripten)"
command -v emcmake >/dev/null 2>&1 || missing="${missing:+$missing, }emcmake"
command -v node >/dev/null 2>&1 || missing="${missing:+$missing, }node"
if [ -n "$missing" ]; then
    if [ -n "${CI:-}" ]; then
        echo "missing: $missing (sh tools/install-deps.sh --tests)" >&2
        exit 1
    fi
    echo "skipped: the logic's tests under emscripten need $missing" >&2
    exit 77
fi

# Debian's emscripten finds its JavaScript packages here whichever node runs it.
if [ -d /usr/share/nodejs ]; then
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
fi
jobs=${QEB_EM_JOBS:-2}
emcmake cmake -S "$source_dir/tests/logic/em" -B "$build_dir" -DCMAKE_BUILD_TYPE=Release >"$build_dir.configure.log" 2>&1 ||
    { cat "$build_dir.configure.log" >&2; exit 1; }
cmake --build "$build_dir" -j "$jobs" --target qeb_logic_tests >"$build_dir.build.log" 2>&1 ||
    { tail -n 60 "$build_dir.build.log" >&2; exit 1; }
exec node "$build_dir/qeb_logic_tests.js"

#!/bin/sh
# Builds the web edition: the logic compiled to WebAssembly with em++ and the TypeScript
# front end, as OUT/index.html with its scripts beside it (opens from a file or any static
# web server).
#   sh tools/build-web.sh OUT [WORK]
# WORK (default OUT.work) holds the objects and the npm packages of web/package-lock.json.
set -eu
out=${1:?usage: sh tools/build-web.sh OUT [WORK]}
work=${2:-$out.work}
source_dir=$(cd "$(dirname "$0")/.." && pwd)
web="$source_dir/web"
jobs=${QEB_WEB_JOBS:-2}
case $jobs in *[!0-9]* | "" | 0) echo "QEB_WEB_JOBS must be a positive number" >&2; exit 2 ;; esac

for tool in em++ node npm; do
    command -v "$tool" >/dev/null 2>&1 || { echo "missing: $tool (sh tools/install-deps.sh --tests)" >&2; exit 1; }
done
# Debian's emscripten finds its JavaScript packages here whichever node runs it.
if [ -d /usr/share/nodejs ]; then
    NODE_PATH=/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}
    export NODE_PATH
fi
mkdir -p "$out" "$work/obj"

# The packages exactly as the lock file has them, installed again only when it changed.
if ! cmp -s "$web/package-lock.json" "$work/package-lock.json" || [ ! -d "$work/node_modules" ]; then
    cp "$web/package.json" "$web/package-lock.json" "$work/"
    (cd "$work" && npm ci --no-audit --no-fund --ignore-scripts --loglevel=error >/dev/null)
fi

# Every logic source, so what the page binds later is there; an object is rebuilt when its
# source or any header of the logic or the binding is newer.
flags="-std=c++17 -O2 -Wall -Wextra -I$source_dir"
newest_header=$(ls -t "$source_dir"/logic/*.h "$source_dir"/core/programfile.h | head -n 1)
for source in "$source_dir"/logic/*.cpp "$web/binding.cpp"; do
    object="$work/obj/$(basename "$source" .cpp).o"
    if [ ! -f "$object" ] || [ "$source" -nt "$object" ] || [ "$newest_header" -nt "$object" ]; then
        printf '%s\n' "$source"
    fi
done | xargs -r -P "$jobs" -I{} sh -c 'em++ '"$flags"' -c "$1" -o "'"$work"'/obj/$(basename "$1" .cpp).o"' sh {}

# One classic script with the wasm inside: no fetch, no module, no eval, so file:// works
# under a Content-Security-Policy that allows only the page itself.
# Only the objects of today's sources, so a source that went leaves nothing behind.
objects=""
for source in "$source_dir"/logic/*.cpp "$web/binding.cpp"; do
    objects="$objects $work/obj/$(basename "$source" .cpp).o"
done
# shellcheck disable=SC2086 # one word per object
em++ -O2 --bind $objects -o "$out/qeb-logic.js" \
    -sSINGLE_FILE=1 -sMODULARIZE=1 -sEXPORT_NAME=QebLogic -sENVIRONMENT=web \
    -sDYNAMIC_EXECUTION=0 -sALLOW_MEMORY_GROWTH=1 -sFILESYSTEM=0

"$work/node_modules/.bin/tsc" -p "$web/tsconfig.json" --outFile "$out/qeb-web.js"
cp "$web/index.html" "$web/style.css" "$out/"
# The program's own icon as the tab's.
cp "$source_dir/app/desktop/icon.svg" "$out/icon.svg"

#!/bin/sh
# Builds the web edition and tests the page in headless Chromium.
#   sh web/tests/run.sh SOURCE_DIR BUILD_DIR QEB
# QEB is the native command-line tool whose outputs the page must equal. Exits 77 (skipped)
# where em++, node, npm or chromium is missing, unless CI is set: CI installs them
# (tools/install-deps.sh --tests), so there a missing tool is a failure.
set -eu
source_dir=${1:?source folder}
build_dir=${2:?build folder}
qeb=${3:?qeb tool}

missing=""
for tool in em++ node npm; do
    command -v "$tool" >/dev/null 2>&1 || missing="${missing:+$missing, }$tool"
done
chromium=""
for name in chromium chromium-browser; do
    if command -v "$name" >/dev/null 2>&1; then
        chromium=$(command -v "$name")
        break
    fi
done
[ -n "$chromium" ] || missing="${missing:+$missing, }chromium"
if [ -n "$missing" ]; then
    if [ -n "${CI:-}" ]; then
        echo "missing: $missing (sh tools/install-deps.sh --tests)" >&2
        exit 1
    fi
    echo "skipped: the web page's tests need $missing" >&2
    exit 77
fi

mkdir -p "$build_dir"
sh "$source_dir/tools/build-web.sh" "$build_dir/site" "$build_dir/work" >"$build_dir/build.log" 2>&1 ||
    { tail -n 60 "$build_dir/build.log" >&2; exit 1; }

QEB_WEB_SITE="$build_dir/site" QEB_TOOL="$qeb" QEB_EXAMPLES="$source_dir/examples" \
QEB_CHROMIUM="$chromium" NODE_PATH="$build_dir/work/node_modules" \
    exec node --test "$source_dir/web/tests/page.test.js"

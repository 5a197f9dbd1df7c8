#!/bin/sh
# Builds the Windows programs and the installer with tools/build-windows.sh into OUT for the
# checks under Wine. Outside CI a missing cross tool skips (status 77); in CI (CI=true) it
# fails, since tools/install-deps.sh --tests installs them all. QEB_WINDOWS_JOBS sets the
# build's parallel jobs (2 unless set).
# Usage: build.sh SOURCE_DIR OUT
set -u
source=$1 out=$2
for tool in x86_64-w64-mingw32-g++-posix makensis ninja icotool rsvg-convert wine; do
    command -v $tool >/dev/null 2>&1 && continue
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $tool is not installed (sh tools/install-deps.sh --tests)"
        exit 1
    fi
    echo "SKIP: $tool is not installed (sh tools/install-deps.sh --tests installs it)"
    exit 77
done
exec sh "$source/tools/build-windows.sh" ${QEB_WINDOWS_JOBS:+-j"$QEB_WINDOWS_JOBS"} "$out"

#!/bin/sh
# The Qt cache of tools/build-windows.sh as the next run sees it: the one windows_build left is
# ready; a copy of it is ready too, and no longer once its stamp is missing or stale or a DLL
# is gone (a build that stopped half way), so the next run builds it again; an empty cache
# folder has none. A cache folder given as a relative path is refused.
# Usage: check_cache.sh SOURCE_DIR WORK_FOLDER
set -u
source=$1 work=$2
skip=77
. "$(dirname "$0")/../install/checks.sh"
script=$source/tools/build-windows.sh

# Fails where the cross tools are missing, as the build does.
state=$(sh "$script" --cache-state 2>&1) || state="none: $state"
case $state in
    "ready "*) ;;
    *)
        if [ "${CI:-}" = true ]; then
            echo "FAIL: no ready Qt cache after windows_build: $state"
            exit 1
        fi
        echo "SKIP: no ready Qt cache (windows_build skipped): $state"
        exit $skip
        ;;
esac
cache=${state#ready }
name=$(basename "$cache")

rm -rf "$work"
mkdir -p "$work/copy/qeb-windows-qt"
cp -a "$cache" "$work/copy/qeb-windows-qt/"
copy=$work/copy/qeb-windows-qt/$name
# state_of CACHE_HOME: the first word build-windows.sh says of the cache under it.
state_of() { XDG_CACHE_HOME=$1 sh "$script" --cache-state | cut -d' ' -f1; }

[ "$(state_of "$work/copy")" = ready ] || fail "a copy of the ready cache is not ready"
mv "$copy/ready" "$work/stamp"
[ "$(state_of "$work/copy")" = incomplete ] || fail "a cache without its stamp counts as ready"
echo 0000000000000000 >"$copy/ready"
[ "$(state_of "$work/copy")" = incomplete ] || fail "a cache with another key's stamp counts as ready"
mv "$work/stamp" "$copy/ready"
rm "$copy/prefix/bin/Qt6Widgets.dll"
[ "$(state_of "$work/copy")" = incomplete ] || fail "a cache without Qt6Widgets.dll counts as ready"
mkdir -p "$work/empty"
[ "$(state_of "$work/empty")" = missing ] || fail "an empty cache folder holds a cache"
XDG_CACHE_HOME=relative/folder sh "$script" --cache-state >/dev/null 2>&1 &&
    fail "a relative cache folder was taken"
rm -rf "$work"

finish "a ready Qt cache is taken as it is, a stale or half-built one is not"

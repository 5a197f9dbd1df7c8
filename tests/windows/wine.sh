# Sourced by the Windows checks: the tools they need, a Wine prefix of their own and a bounded
# way to run a Windows program in it. Outside CI a missing tool skips the check (status 77);
# in CI (CI=true) it fails it, since tools/install-deps.sh --tests installs them all.
skip=77
. "$(dirname "$0")/../install/checks.sh"

need() {
    for tool in "$@"; do
        command -v "$tool" >/dev/null 2>&1 && continue
        if [ "${CI:-}" = true ]; then
            echo "FAIL: $tool is not installed (sh tools/install-deps.sh --tests)"
            exit 1
        fi
        echo "SKIP: $tool is not installed (sh tools/install-deps.sh --tests installs it)"
        exit $skip
    done
}

# The 64-bit loader itself: Debian's wine wrapper also looks for the 32-bit one and warns.
wine_loader() {
    if [ -x /usr/lib/wine/wine64 ]; then echo /usr/lib/wine/wine64; else command -v wine; fi
}

need wine wineserver timeout
WINE=$(wine_loader)
# Quiet, no Mono or Gecko download prompts, no menu entries or file types written into the
# Linux desktop.
WINEDEBUG=-all
WINEDLLOVERRIDES="mscoree,mshtml=;winemenubuilder.exe=d"
WINEARCH=win64
export WINEDEBUG WINEDLLOVERRIDES WINEARCH

# The absolute path of the file $1, which exists.
absolute_file() {
    echo "$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"
}

# Folder $1 made anew and empty; prints its absolute path.
fresh_folder() {
    rm -rf "$1"
    mkdir -p "$1"
    (cd "$1" && pwd)
}

# Whether the build made file $1; outside CI a build that was skipped skips the check too.
# Its status is the check's (|| exit $?).
built() {
    [ -f "$1" ] && return 0
    if [ "${CI:-}" = true ]; then
        echo "FAIL: $1 was not built" >&2
        return 1
    fi
    echo "SKIP: $1 was not built (windows_build skipped or failed)" >&2
    return $skip
}

# The folder of the Windows programs, $1, as an absolute path, if the build made its program
# $2 (|| exit $?).
windows_folder() {
    built "$1/$2" || return $?
    (cd "$1" && pwd)
}

# A fresh prefix in folder $1 (removed first), made once with wineboot, within two minutes.
new_prefix() {
    rm -rf "$1"
    mkdir -p "$1"
    WINEPREFIX=$(cd "$1" && pwd)
    export WINEPREFIX
    if ! timeout 120 "$WINE" wineboot -i >"$WINEPREFIX.boot.log" 2>&1; then
        cat "$WINEPREFIX.boot.log"
        echo "FAIL: wineboot could not make the prefix $WINEPREFIX"
        exit 1
    fi
    timeout 60 wineserver -w
}

# The prefix's server and everything still running in it, ended at the check's end; a passed
# check's prefix (some 700 MB) is removed, a failed one's kept to look into.
end_prefix() {
    status=$?
    [ -n "${WINEPREFIX:-}" ] || return 0
    wineserver -k 2>/dev/null
    timeout 30 wineserver -w 2>/dev/null
    [ "$status" -ne 0 ] || rm -rf "$WINEPREFIX" "$WINEPREFIX.boot.log"
    return 0
}

# Runs a Windows program in the prefix, bounded to $WINE_TIMEOUT seconds (60 unless set).
win() {
    timeout "${WINE_TIMEOUT:-60}" "$WINE" "$@"
}

# The Linux path of a folder of the prefix given by its Windows path (C:\users\...).
unix_path() {
    win winepath -u "$1" 2>/dev/null | tr -d '\r'
}

#!/bin/sh
# Installs a build under a temporary prefix, takes the manual and the examples out of it, and
# runs the installed desktop program on an X server of its own with the source tree it was built
# from out of reach (a tmpfs over it, where we may mount one). F1 must say that the manual
# cannot be found, no help window may open, and the program must look for its folders where it
# was installed and never touch the source or build tree (every file name it uses, traced).
# Skips (status 77) where Xvfb, xdotool or strace are missing.
# Usage: check_installed_folders.sh BUILD_DIR SOURCE_DIR
set -u
build=$1 source=$(cd "$2" && pwd -P)
skip=77
. "$(dirname "$0")/checks.sh"
. "$(dirname "$0")/../support/xvfb.sh"

for tool in Xvfb xdotool strace; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done

work=$(mktemp -d)
xvfb= app=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

prefix=$work/prefix
cmake --install "$build" --prefix "$prefix" >/dev/null || { echo "FAIL: cmake --install"; exit 1; }
manual=$prefix/share/doc/qeb-programmer/manual
examples=$prefix/share/qeb-programmer/examples
[ -f "$manual/index.html" ] || fail "the install has no manual at $manual"
rm -rf "$manual" "$examples"

start_xvfb "$work"

# Out of reach: a private mount namespace with an empty tmpfs over the source tree (the build
# tree inside it goes too). Without the right to mount, the trace alone tells.
cd "$work" || exit 1
HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0
export HOME XDG_CONFIG_HOME QT_QPA_PLATFORM ASAN_OPTIONS
set -- strace -f -qq -e trace=%file -o "$work/trace" "$prefix/bin/qeb-programmer"
if unshare -m true 2>/dev/null; then
    unshare -m sh -c 'mount -t tmpfs -o size=64k hidden "$0" && exec "$@"' "$source" "$@" \
        >"$work/out" 2>&1 &
else
    echo "NOTE: cannot hide the source tree here; the trace still shows every access"
    "$@" >"$work/out" 2>&1 &
fi
app=$!
main=$(timeout 60 xdotool search --sync --onlyvisible --classname qeb-programmer 2>/dev/null |
    head -n 1)
if [ -z "$main" ]; then
    cat "$work/out"
    echo "FAIL: the installed program showed no window"
    exit 1
fi
xdotool windowfocus --sync "$main" key F1

# The error box comes up as a second window; a help window would be named so.
tries=0 windows=1
while [ "$windows" -lt 2 ] && [ $tries -lt 100 ]; do
    sleep 0.1
    tries=$((tries + 1))
    windows=$(xdotool search --onlyvisible --classname qeb-programmer 2>/dev/null | wc -l)
done
[ "$windows" -ge 2 ] || fail "F1 without a manual showed no message"
for window in $(xdotool search --onlyvisible --classname qeb-programmer 2>/dev/null); do
    case $(xdotool getwindowname "$window") in
    "QEB Programmer Help"*) fail "a help window opened without a manual" ;;
    esac
done

# The program itself ends; strace ends with it.
kill "$(xdotool getwindowpid "$main")" 2>/dev/null
wait "$app" 2>/dev/null
app=
grep -qF "$manual" "$work/trace" || fail "the program did not look for the installed manual"
grep -qF "$examples" "$work/trace" || fail "the program did not look for the installed examples"
if grep -F "$source" "$work/trace" | grep -v "^[0-9]* *execve(" >"$work/touched"; then
    fail "the installed program used names in the source or build tree:"
    head -n 20 "$work/touched"
fi
finish "the installed program looks only where it was installed and says so"

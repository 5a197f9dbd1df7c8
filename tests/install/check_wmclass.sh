#!/bin/sh
# Starts the desktop program on an X server of its own and checks that the desktop entry's
# StartupWMClass names the class its main window really has (WM_CLASS, instance or class):
# otherwise docks and task bars show the running window apart from its menu entry. Skips
# (status 77) where Xvfb, xdotool or xprop are missing.
# Usage: check_wmclass.sh PROGRAM DESKTOP_FILE
set -u
program=$1 desktop=$2
skip=77
. "$(dirname "$0")/checks.sh"
. "$(dirname "$0")/../support/xvfb.sh"

for tool in Xvfb xdotool xprop; do
    command -v $tool >/dev/null || { echo "SKIP: $tool is not installed"; exit $skip; }
done
wanted=$(sed -n 's/^StartupWMClass=//p' "$desktop")
[ -n "$wanted" ] || { echo "FAIL: $desktop has no StartupWMClass"; exit 1; }

work=$(mktemp -d)
xvfb= app=
cleanup() {
    [ -z "$app" ] || kill "$app" 2>/dev/null
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

start_xvfb "$work"

# Settings of its own, so the user's are never touched.
HOME=$work XDG_CONFIG_HOME=$work/config QT_QPA_PLATFORM=xcb ASAN_OPTIONS=detect_leaks=0 \
    "$program" >"$work/out" 2>&1 &
app=$!
window=$(timeout 60 xdotool search --sync --onlyvisible --pid "$app" 2>/dev/null | head -n 1)
if [ -z "$window" ]; then
    cat "$work/out"
    echo "FAIL: the program showed no window"
    exit 1
fi
class=$(xprop -id "$window" WM_CLASS)
echo "$class"
# WM_CLASS(STRING) = "instance", "class"
instance=$(echo "$class" | sed -n 's/^WM_CLASS([A-Z_]*) = "\([^"]*\)", "\([^"]*\)"$/\1/p')
name=$(echo "$class" | sed -n 's/^WM_CLASS([A-Z_]*) = "\([^"]*\)", "\([^"]*\)"$/\2/p')
[ "$wanted" = "$instance" ] || [ "$wanted" = "$name" ] ||
    fail "StartupWMClass=$wanted, but the window's class is \"$instance\", \"$name\""

finish "the main window's class $wanted is the desktop entry's"

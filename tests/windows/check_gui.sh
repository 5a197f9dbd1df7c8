#!/bin/sh
# Starts qeb-programmer.exe under Wine on an X server of its own with a program file, and
# checks what its self-test report says it showed (Windows' platform plugin, the file, its
# lines, the ports COM1 to COM9, a picture on every picture button, the same buttons as the
# Linux build shows), that it closed cleanly
# and that the shut-down wrote the twelve settings into the registry with their types; a
# second start without a file reopens it from there, and values stored with the wrong type
# fall back to their defaults; in a German session the windows and Qt's own texts are German.
# Usage: check_gui.sh NATIVE_PROGRAM WINDOWS_FOLDER WORK_FOLDER PROGRAM_FILE
set -u
native=$1 dist=$2 work=$3 program=$4
. "$(dirname "$0")/wine.sh"
. "$(dirname "$0")/../support/xvfb.sh"
need Xvfb xdotool
native=$(absolute_file "$native")
dist=$(windows_folder "$dist" qeb-programmer.exe) || exit $?
work=$(fresh_folder "$work")
xvfb=
cleanup() {
    end_prefix
    [ -z "$xvfb" ] || kill "$xvfb" 2>/dev/null
}
trap cleanup EXIT
new_prefix "$work/prefix"
start_xvfb "$work"
cp "$program" "$work/blink.qeb"
key='HKCU\Software\QEBProgrammer'
# English unless a start asks for German.
LANG=C.UTF-8 LC_ALL=C.UTF-8
export LANG LC_ALL
unset LANGUAGE

# start REPORT [ARGS...]: one run of the program with its report; fails on a hang or a crash.
start() {
    report=$1
    shift
    (cd "$work" && win "$dist/qeb-programmer.exe" --self-test "$report" "$@") \
        >"$work/$report.log" 2>&1 &
    app=$!
    if ! timeout 60 xdotool search --sync --onlyvisible --name "RA QEB-Programmer" >/dev/null 2>&1
    then
        fail "no window of qeb-programmer.exe came up on the X server"
    fi
    wait $app
    status=$?
    [ $status -eq 0 ] || { cat "$work/$report.log"; fail "qeb-programmer.exe ended with $status"; }
    [ -s "$work/$report" ] || { fail "qeb-programmer.exe wrote no report"; return; }
}

# value NAME: the stored value's type and data, as "REG_DWORD 0x1".
value() {
    win reg query "$key" /v "$1" 2>/dev/null | tr -d '\r' |
        awk -v name="$1" '$1 == name { $1 = ""; sub(/^ +/, ""); print }'
}

start first.txt blink.qeb
cat "$work/first.txt"
for line in "platform windows" "exposed yes" "qt-text &Yes" "program-text Simulate" \
    "file blink.qeb" "lines 5" "ports COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9"; do
    grep -qx "$line" "$work/first.txt" || fail "the report lacks \"$line\""
done
grep '^picture .* empty$' "$work/first.txt" | sed 's/^/FAIL: no picture drawn: /'
grep -q '^picture .* empty$' "$work/first.txt" && failures=$((failures + 1))
# The Linux build's buttons with pictures, on the same server.
(cd "$work" && HOME=$work XDG_CONFIG_HOME=$work/linux-config QT_QPA_PLATFORM=xcb \
    ASAN_OPTIONS=detect_leaks=0 timeout 60 "$native" --self-test linux.txt blink.qeb) \
    >"$work/linux.log" 2>&1 || { cat "$work/linux.log"; fail "the Linux program failed"; }
grep '^picture ' "$work/linux.txt" | cut -d' ' -f2 >"$work/linux.buttons"
grep '^picture ' "$work/first.txt" | cut -d' ' -f2 >"$work/windows.buttons"
[ -s "$work/linux.buttons" ] || fail "the Linux report names no picture button"
diff "$work/linux.buttons" "$work/windows.buttons" >/dev/null ||
    fail "the picture buttons differ from Linux': $(diff "$work/linux.buttons" "$work/windows.buttons" | grep '^[<>]' | tr '\n' ' ')"

# The twelve values and their registry types.
for name in Height Top Left StayOnTop ShowCommandTable COMPort ShowCommandInfo UpdateLine \
    AddLine TransferSpeed Hint; do
    case $(value $name) in
        "REG_DWORD 0x"*) ;;
        *) fail "$key\\$name is \"$(value $name)\", not a REG_DWORD" ;;
    esac
done
file=$(win winepath -w "$work/blink.qeb" 2>/dev/null | tr -d '\r')
[ "$(value LoadedFile)" = "REG_SZ $file" ] ||
    fail "LoadedFile is \"$(value LoadedFile)\", not \"REG_SZ $file\""
[ "$(win reg query "$key" 2>/dev/null | tr -d '\r' | grep -c ' REG_')" -eq 12 ] ||
    fail "$key holds other than twelve values"

# The stored file comes back without one on the command line; a number stored as text and a
# boolean stored as 7 are read as the registry's rules say.
win reg add "$key" /v TransferSpeed /t REG_SZ /d 3 /f >/dev/null 2>&1
win reg add "$key" /v ShowCommandInfo /t REG_DWORD /d 7 /f >/dev/null 2>&1
start second.txt
for line in "file blink.qeb" "lines 5"; do
    grep -qx "$line" "$work/second.txt" || fail "the second start's report lacks \"$line\""
done
[ "$(value TransferSpeed)" = "REG_DWORD 0x0" ] ||
    fail "TransferSpeed stored as text came back as \"$(value TransferSpeed)\", not the default 0"
[ "$(value ShowCommandInfo)" = "REG_DWORD 0x1" ] ||
    fail "ShowCommandInfo stored as 7 came back as \"$(value ShowCommandInfo)\", not 1"

LANG=de_DE.UTF-8 LC_ALL=de_DE.UTF-8 start german.txt
for line in "qt-text &Ja" "program-text Simulieren"; do
    grep -qx "$line" "$work/german.txt" || fail "the German start's report lacks \"$line\""
done

finish "qeb-programmer.exe showed blink.qeb with every picture and kept its settings in the registry"

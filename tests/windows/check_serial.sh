#!/bin/sh
# Maps a pseudo-terminal as COM5 in a fresh Wine prefix's dosdevices and programs through it
# with qeb.exe, and through the same pseudo-terminal with the native qeb: both must reach the
# device and stop at the same line change with the same status. A pseudo-terminal has the
# break state but no modem lines, so on both systems releasing Reset goes through and
# releasing S1 (DTR) is the first change that fails; no serial device with modem lines can be
# made without a kernel module, so the full sequence is checked on Linux' recording port only.
# Usage: check_serial.sh NATIVE_QEB WINDOWS_FOLDER WORK_FOLDER PROGRAM_FILE
set -u
native=$1 dist=$2 work=$3 program=$4
. "$(dirname "$0")/wine.sh"
need script setsid
native=$(absolute_file "$native")
dist=$(windows_folder "$dist" qeb.exe) || exit $?
work=$(fresh_folder "$work")
trap end_prefix EXIT
new_prefix "$work/prefix"
cp "$program" "$work/program.qeb"

# script gives the commands a pseudo-terminal; setsid keeps each program out of the script
# shell's session, which would stop it (SIGTTOU) for setting up the terminal from behind.
cat >"$work/run.sh" <<'RUN'
cd "$1" || exit 1
terminal=$(tty)
ln -sfn "$terminal" "$WINEPREFIX/dosdevices/com5"
echo "$terminal" >terminal
ASAN_OPTIONS=detect_leaks=0 timeout 60 setsid -w "$2" program program.qeb --port "$terminal" \
    </dev/null >linux.out 2>linux.err
echo $? >linux.status
timeout 60 setsid -w "$WINE" "$3/qeb.exe" program program.qeb --port COM5 \
    </dev/null >windows.out 2>windows.err
echo $? >windows.status
RUN
WINE=$WINE script -qec "sh '$work/run.sh' '$work' '$native' '$dist'" /dev/null >/dev/null 2>&1
for side in linux windows; do
    [ -s "$work/$side.status" ] || { echo "FAIL: the $side run did not happen"; exit 1; }
    echo "$side ($(cat "$work/$side.status")): $(cat "$work/$side.err")"
done

terminal=$(cat "$work/terminal")
[ "$(cat "$work/windows.status")" = "$(cat "$work/linux.status")" ] ||
    fail "qeb.exe ended with $(cat "$work/windows.status"), qeb with $(cat "$work/linux.status")"
[ "$(cat "$work/linux.status")" != 124 ] || fail "qeb hung on $terminal"
grep -q "^Cannot release S1 (DTR) on $terminal: " "$work/linux.err" ||
    fail "qeb did not stop at releasing S1 on $terminal"
grep -q "^Cannot release S1 (DTR) on COM5: " "$work/windows.err" ||
    fail "qeb.exe did not stop at releasing S1 on COM5"

finish "through a pseudo-terminal as COM5 qeb.exe drove the same line changes as qeb"

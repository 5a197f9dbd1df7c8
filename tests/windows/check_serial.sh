#!/bin/sh
# Maps a pseudo-terminal as COM5 in a fresh Wine prefix's dosdevices and programs through it
# with qeb.exe, and through a pseudo-terminal as the device with the native qeb:
# - as it is, with a break state but no modem lines: both reach the device and stop at the same
#   line change, releasing S1 (DTR), with the same status;
# - with modem lines lent by a preloaded library (tests/support/ptymodem), which notes every
#   change the device's driver is asked for: both switch the lines in the same order and
#   print the same. Wine's SetCommState asks again for lines that are already off, which
#   changes nothing on the wire, so only real changes are compared.
# Usage: check_serial.sh NATIVE_QEB WINDOWS_FOLDER WORK_FOLDER PROGRAM_FILE MODEM_LIBRARY
set -u
native=$1 dist=$2 work=$3 program=$4 modem=$5
. "$(dirname "$0")/wine.sh"
need script setsid
native=$(absolute_file "$native")
modem=$(absolute_file "$modem")
dist=$(windows_folder "$dist" qeb.exe) || exit $?
work=$(fresh_folder "$work")
trap end_prefix EXIT
new_prefix "$work/prefix"
cp "$program" "$work/program.qeb"

# script gives each run a pseudo-terminal of its own (a run may leave its terminal in the
# break state); setsid keeps the program out of the script shell's session, which would stop
# it (SIGTTOU) for setting up the terminal from behind. The line changes go to descriptor 9,
# into MODE-SIDE.lines.
cat >"$work/run.sh" <<'RUN'
cd "$1" || exit 1
mode=$2 side=$3 program=$4 modem=$5
terminal=$(tty)
preload=
[ "$mode" = modem ] && preload=$modem
if [ "$side" = linux ]; then
    echo "$terminal" >$mode-terminal
    set -- "$program" program program.qeb --port "$terminal"
else
    ln -sfn "$terminal" "$WINEPREFIX/dosdevices/com5"
    set -- "$WINE" "$program/qeb.exe" program program.qeb --port COM5
fi
QEB_TEST_PTY_MODEM=$terminal QEB_TEST_PTY_MODEM_LOG=9 LD_PRELOAD=$preload \
    ASAN_OPTIONS=detect_leaks=0:verify_asan_link_order=0 timeout 60 setsid -w "$@" \
    </dev/null >$mode-$side.out 2>$mode-$side.err 9>$mode-$side.lines
echo $? >$mode-$side.status
RUN
for mode in bare modem; do
    WINE=$WINE script -qec "sh '$work/run.sh' '$work' $mode linux '$native' '$modem'" \
        /dev/null >/dev/null 2>&1
    WINE=$WINE script -qec "sh '$work/run.sh' '$work' $mode windows '$dist' '$modem'" \
        /dev/null >/dev/null 2>&1
done
terminal=$(cat "$work/bare-terminal" 2>/dev/null)
for run in bare-linux bare-windows modem-linux modem-windows; do
    [ -s "$work/$run.status" ] || { echo "FAIL: the $run run did not happen"; exit 1; }
    status=$(cat "$work/$run.status")
    [ "$status" != 124 ] || fail "the $run run hung"
    echo "$run ($status): $(head -n 1 "$work/$run.err")"
done

[ "$(cat "$work/bare-windows.status")" = "$(cat "$work/bare-linux.status")" ] ||
    fail "without modem lines qeb.exe ended with $(cat "$work/bare-windows.status"), qeb with $(cat "$work/bare-linux.status")"
grep -q "^Cannot release S1 (DTR) on $terminal: " "$work/bare-linux.err" ||
    fail "qeb did not stop at releasing S1 on $terminal"
grep -q "^Cannot release S1 (DTR) on COM5: " "$work/bare-windows.err" ||
    fail "qeb.exe did not stop at releasing S1 on COM5"

# changes SIDE: the changes of the lines in order, those that switched a line only.
changes() {
    awk -F'\t' '$2 == "close" { print $2; next }
                { split($2, w, " "); if (!(w[1] in at)) at[w[1]] = "off"
                  if (at[w[1]] != w[2]) { print $2; at[w[1]] = w[2] } }' "$work/modem-$1.lines"
}
changes linux >"$work/linux.changes"
changes windows >"$work/windows.changes"
for side in linux windows; do
    [ "$(cat "$work/modem-$side.status")" = 0 ] ||
        fail "with modem lines the $side run ended with $(cat "$work/modem-$side.status")"
done
for change in "Reset on" "S1 on" "S2 on" close; do
    grep -qx "$change" "$work/linux.changes" || fail "the Linux run never made \"$change\""
done
diff "$work/linux.changes" "$work/windows.changes" >"$work/changes.diff" ||
    fail "qeb.exe switched the lines otherwise: $(head -n 6 "$work/changes.diff" | tr '\n' ' ')"
cmp -s "$work/modem-linux.out" "$work/modem-windows.out" || fail "the two runs printed otherwise"

finish "through a pseudo-terminal as COM5 qeb.exe made the same $(wc -l <"$work/linux.changes") line changes as qeb"

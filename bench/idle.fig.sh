#!/usr/bin/env bash
# Starts the desktop program offscreen with settings of its own (no program, the port closed),
# lets it settle, then measures over 30 s what it costs while nobody touches it: the CPU time
# and the wake-ups (context switches) of all its threads, read from /proc.
#
#   bench/idle.fig.sh BUILD_DIR [SECONDS]     (default 30)

set -euo pipefail
build=${1:?usage: idle.fig.sh BUILD_DIR [SECONDS]}
seconds=${2:-30}
settle=5
program="$build/app/qeb-programmer"
[ -x "$program" ] || { echo "no $program" >&2; exit 1; }

work=$(mktemp -d)
pid=
cleanup() {
    # The killed program ends with 143; that is no failure of the measurement.
    [ -n "$pid" ] && kill "$pid" 2>/dev/null && { wait "$pid" 2>/dev/null || true; }
    rm -rf "$work"
}
trap cleanup EXIT

mkdir "$work/config" "$work/runtime"
chmod 700 "$work/runtime"
HOME="$work" XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime" \
    QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 &
pid=$!
sleep "$settle"
kill -0 "$pid"

# CPU nanoseconds and context switches of every thread of the process, as "NS SWITCHES".
sample() {
    local ns=0 switches=0 task v n
    for task in /proc/"$pid"/task/*; do
        read -r v _ <"$task/schedstat" || continue
        ns=$((ns + v))
        while read -r key n; do
            case $key in
            voluntary_ctxt_switches: | nonvoluntary_ctxt_switches:) switches=$((switches + n)) ;;
            esac
        done <"$task/status"
    done
    echo "$ns $switches"
}

read -r ns0 sw0 < <(sample)
sleep "$seconds"
read -r ns1 sw1 < <(sample)
cpu_ms=$(((ns1 - ns0) / 1000000))
wakeups=$((sw1 - sw0))
echo "FIGURE idle main window CPU in ${seconds} s: ${cpu_ms} ms (goal <= 10 ms)"
echo "FIGURE idle main window wake-ups in ${seconds} s: ${wakeups} (goal <= 10)"

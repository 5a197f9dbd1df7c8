#!/usr/bin/env bash
# Processor time the desktop program takes from its start until it is idle, with a long
# program as the last file: 20 000 lines may cost at most twice what 1 000 lines cost, and
# with 100 000 lines the window is up within a second. A first start may take until its first
# frame at most 1.5 times the processor time a bare Qt window started the same way takes.
#   bench/startup.fig.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
program=$build/app/qeb-programmer
work=$(mktemp -d)
pid=
server=
cleanup() {
    [ -n "$pid" ] && kill -9 "$pid" 2>/dev/null || true
    [ -n "$server" ] && kill "$server" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
ticks=$(getconf CLK_TCK)
# Longest a start may take before it counts as hung.
limit=${QEB_BENCH_START_LIMIT:-120}

# Processor ticks (user + system) of a running process.
ticksOf() { awk '{ print $14 + $15 }' "/proc/$1/stat" 2>/dev/null || echo -1; }

# Starts the program with FILE as its last file and waits until it is idle: at most 2 ticks
# (20 ms) of processor time in a second, which the device list's own polling may take; prints
# "<cpu seconds> <wall seconds>" up to the start of that second, or "hung <seconds>".
startWith() {
    local config=$work/config-$RANDOM
    mkdir -p "$config/QEBProgrammer"
    printf '[General]\nLoadedFile=%s\n' "$1" > "$config/QEBProgrammer/QEBProgrammer.conf"
    local begin=$(date +%s.%N)
    XDG_CONFIG_HOME=$config QT_QPA_PLATFORM=offscreen "$program" >/dev/null 2>&1 &
    pid=$!
    local history=() now
    while :; do
        sleep 0.1
        now=$(ticksOf "$pid")
        if [ "$now" = -1 ]; then echo "exited"; pid=; return; fi
        history+=("$now")
        local count=${#history[@]}
        if [ "$count" -gt 10 ] && [ $((now - history[count - 11])) -le 2 ]; then
            now=${history[count - 11]}
            break
        fi
        if awk -v b="$begin" -v n="$(date +%s.%N)" -v l="$limit" 'BEGIN { exit !(n - b > l) }'
        then echo "hung $limit"; kill -9 "$pid"; pid=; return; fi
    done
    local end=$(date +%s.%N)
    kill -9 "$pid"; wait "$pid" 2>/dev/null || true; pid=
    awk -v t="$now" -v k="$ticks" -v b="$begin" -v e="$end" \
        'BEGIN { printf "%.2f %.2f", t / k, e - b - 1.0 }'
}

for n in 1000 20000 100000; do
    awk -v lines=$n -f "$here/genprogram.awk" > "$work/p$n.qeb"
    set -- $(startWith "$work/p$n.qeb")
    eval "cpu$n=$1"
    goal="see the ratio"; [ $n = 100000 ] && goal="<= 1 s"
    value="$1 s CPU until idle"; [ "$1" = hung ] && value="not idle within $2 s"
    echo "FIGURE desktop start with a $n-line last file: $value (goal $goal)"
done
ratio=$(awk -v a="$cpu1000" -v b="$cpu20000" 'BEGIN { if (a > 0 && b == b + 0) printf "%.2f", b / a; else print "n/a" }')
echo "FIGURE desktop start CPU, 20000-line vs 1000-line last file: x$ratio (goal <= x2)"

# A first start beside a bare Qt window, each in processes of their own with settings of their
# own, on an X server of its own where one can be had (the desktop's fonts and painting count
# there) and offscreen otherwise: the processor time until the first frame is on the screen and
# until the process is idle, the median of several starts.
probe=$build/bench/qeb_startup_probe
bare=$build/bench/qeb_bare_window_probe
starts=${QEB_BENCH_STARTS:-9}
platform=offscreen
if command -v Xvfb >/dev/null; then
    Xvfb -displayfd 3 -screen 0 1366x768x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
    server=$!
    for _ in $(seq 100); do [ -s "$work/display" ] && break; sleep 0.1; done
    if [ -s "$work/display" ]; then
        export DISPLAY=:$(head -n 1 "$work/display")
        platform=xcb
    fi
fi

# Prints "FRAME_MS IDLE_MS" of one start of PROGRAM as a first start.
firstStart() {
    local home=$work/home-$RANDOM
    mkdir -p "$home/config" "$home/cache" "$home/runtime"
    chmod 700 "$home/runtime"
    HOME=$home XDG_CONFIG_HOME=$home/config XDG_CACHE_HOME=$home/cache \
        XDG_RUNTIME_DIR=$home/runtime QT_QPA_PLATFORM=$platform timeout "$limit" "$1" 2>/dev/null \
        || echo "n/a n/a"
}

# The medians of the starts' two figures, as "FRAME_MS IDLE_MS".
medians() {
    local runs=$work/runs
    : >"$runs"
    for _ in $(seq "$starts"); do firstStart "$1" >>"$runs"; done
    local frame idle
    frame=$(awk '{ print $1 }' "$runs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    idle=$(awk '{ print $2 }' "$runs" | sort -n | awk '{ v[NR] = $1 } END { print v[int((NR + 1) / 2)] }')
    echo "$frame $idle"
}

ratioOf() {
    awk -v a="$1" -v b="$2" 'BEGIN { if (a == a + 0 && b + 0 > 0) printf "%.2f", a / b; else print "n/a" }'
}

if [ -x "$probe" ] && [ -x "$bare" ]; then
    set -- $(medians "$probe") $(medians "$bare")
    echo "FIGURE first start ($platform, median of $starts): first frame after $1 ms CPU, idle after $2 ms; a bare Qt window $3 ms and $4 ms"
    echo "FIGURE first start CPU until the first frame, against a bare Qt window ($platform): x$(ratioOf "$1" "$3") (goal <= x1.5)"
    echo "FIGURE first start CPU until idle, against a bare Qt window ($platform): x$(ratioOf "$2" "$4") (goal see the first frame)"
else
    echo "FIGURE first start against a bare Qt window: not measured, $probe or $bare missing"
fi

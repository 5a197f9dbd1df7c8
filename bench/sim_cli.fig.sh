#!/usr/bin/env bash
# Lines per CPU second of `qeb sim --quiet` on a tight 5-line loop: the command line runs the
# same run object as the simulator window, so this is what a run costs per line. Beside it a
# minimal switch interpreter of the instruction set (bench/switch_interpreter.cpp) runs the
# same program, and how many times slower qeb is says how close the run stepping comes to
# what the machine allows.
#
#   bench/sim_cli.fig.sh BUILD_DIR

set -euo pipefail
build=${1:?build folder}
qeb=$build/app/qeb
interpreter=$build/bench/qeb_switch_interpreter
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '00  11  Port 1\r\n01  12  Port 2\r\n02  71  A=... A=A+1\r\n03  54  ...=A Out=A\r\n04  34  Jump -4\r\n' \
    >"$work/loop.qeb"
steps=100000000
TIMEFORMAT='%3U %3S'
cpu_of() {
    local cpu user sys
    cpu=$( { time "$@" >/dev/null || true; } 2>&1 | tail -1)
    read -r user sys <<<"$cpu"
    awk -v u="$user" -v s="$sys" 'BEGIN { c = u + s; if (c <= 0) c = 0.001; print c }'
}
qeb_cpu=$(cpu_of "$qeb" sim "$work/loop.qeb" --quiet --max-steps "$steps")
switch_cpu=$(cpu_of "$interpreter" "$work/loop.qeb" "$steps")
awk -v n="$steps" -v q="$qeb_cpu" -v s="$switch_cpu" 'BEGIN {
    printf "FIGURE qeb sim --quiet, tight loop: %.1f M lines per CPU second (goal >= 10)\n", n / q / 1e6
    printf "FIGURE switch interpreter, tight loop: %.0f M lines per CPU second (for the ratio)\n", n / s / 1e6
    printf "FIGURE qeb sim --quiet beside the switch interpreter: %.1f times slower (goal <= 4)\n", q / s
}'

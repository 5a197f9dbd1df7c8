#!/usr/bin/env bash
# Lines per CPU second of `qeb sim --quiet` on a tight 5-line loop: the command line runs the
# same run object as the simulator window, so this is what a run costs per line.
#
#   bench/sim_cli.fig.sh BUILD_DIR

set -euo pipefail
build=${1:?build folder}
qeb=$build/app/qeb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

printf '00  11  Port 1\r\n01  12  Port 2\r\n02  71  A=... A=A+1\r\n03  54  ...=A Out=A\r\n04  34  Jump -4\r\n' \
    >"$work/loop.qeb"
steps=20000000
TIMEFORMAT='%3U %3S'
cpu=$( { time "$qeb" sim "$work/loop.qeb" --quiet --max-steps "$steps" >/dev/null || true; } 2>&1 | tail -1)
read -r user sys <<<"$cpu"
awk -v n="$steps" -v u="$user" -v s="$sys" 'BEGIN {
    cpu = u + s; if (cpu <= 0) cpu = 0.001
    printf "FIGURE qeb sim --quiet, tight loop: %.1f M lines per CPU second (goal >= 10)\n", n / cpu / 1e6
}'

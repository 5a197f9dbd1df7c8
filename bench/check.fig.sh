#!/usr/bin/env bash
# Processor time of `qeb check` and `qeb pushlist` on long programs: nine times the lines may
# cost at most about nine times the time (linear, with a margin for the machine's noise).
#   bench/check.fig.sh BUILD_DIR
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=${1:?build folder}
qeb=$build/app/qeb
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Seconds of user plus system time of a command (its output is dropped).
cpu() {
    /usr/bin/time -f '%U %S' -o "$work/time" "$@" >/dev/null 2>&1 || true
    tail -n 1 "$work/time" | awk '{ printf "%.3f", $1 + $2 }'
}

for n in 100000 900000; do
    awk -v lines=$n -f "$here/genprogram.awk" > "$work/p$n.qeb"
done
for cmd in check pushlist; do
    small=$(cpu "$qeb" $cmd "$work/p100000.qeb")
    large=$(cpu "$qeb" $cmd "$work/p900000.qeb")
    ratio=$(awk -v a="$small" -v b="$large" 'BEGIN { printf "%.1f", (a > 0 ? b / a : 0) }')
    echo "FIGURE qeb $cmd, 100000 lines: $small s CPU (goal linear)"
    echo "FIGURE qeb $cmd, 900000 lines: $large s CPU (goal linear)"
    echo "FIGURE qeb $cmd, CPU of 900000 lines vs 100000: x$ratio (goal <= x11)"
done

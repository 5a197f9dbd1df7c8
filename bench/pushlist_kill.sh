#!/usr/bin/env bash
# Kills `qeb pushlist -o OUT` at random moments while it replaces a 3 MB OUT and checks that
# every trial leaves either the old list or the new one in OUT, never a mix or nothing, and
# that the next save removes the temporary files the killed ones left.
# It takes minutes, so it is no ctest test: run it by hand and read its figures.
#
#   bench/pushlist_kill.sh [QEB] [TRIALS]     (defaults: build-test/app/qeb, 300)

set -euo pipefail

qeb=${1:-build-test/app/qeb}
trials=${2:-300}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Two programs of 80000 lines each; their push lists (about 3 MB) differ in every row.
make_program() {
    awk -v line="$1" 'BEGIN { for (i = 0; i < 80000; ++i) printf "%02X  %s\r\n", i % 256, line }'
}
make_program "13  Port 3" >"$work/old.qeb"
make_program "28  Wait 500 ms" >"$work/new.qeb"
"$qeb" pushlist "$work/old.qeb" -o "$work/old.txt"
"$qeb" pushlist "$work/new.qeb" -o "$work/new.txt"
if cmp -s "$work/old.txt" "$work/new.txt"; then
    echo "the two lists must differ" >&2
    exit 1
fi
echo "list size: $(stat -c %s "$work/new.txt") bytes"

# The kills spread over a whole undisturbed run, measured first.
start=$(date +%s%N)
"$qeb" pushlist "$work/new.qeb" -o "$work/measure.txt"
span_us=$((($(date +%s%N) - start) / 1000))
echo "one undisturbed run: $((span_us / 1000)) ms"

out="$work/out/list.txt"
mkdir "$work/out"
old=0 new=0 failed=0 finished=0 leftovers=0
for ((trial = 1; trial <= trials; ++trial)); do
    cp "$work/old.txt" "$out"
    delay_us=$(((RANDOM * 32768 + RANDOM) % (span_us + span_us / 5 + 1)))
    "$qeb" pushlist "$work/new.qeb" -o "$out" &
    pid=$!
    sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
    if kill -KILL "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
    wait "$pid" 2>/dev/null || true
    if cmp -s "$out" "$work/old.txt"; then
        old=$((old + 1))
    elif cmp -s "$out" "$work/new.txt"; then
        new=$((new + 1))
    else
        failed=$((failed + 1))
        echo "trial $trial: OUT is neither list ($(stat -c %s "$out" 2>/dev/null || echo missing) bytes)"
    fi
done

# A killed run cannot remove its temporary file; the next save of the same target removes
# those that no save has touched for a minute. Aged here instead of waiting that minute.
for left in "$work/out"/.list.txt.*; do
    [ -e "$left" ] || continue
    leftovers=$((leftovers + 1))
    touch -d '2 minutes ago' "$left"
done
"$qeb" pushlist "$work/new.qeb" -o "$out"
remaining=$(find "$work/out" -name '.list.txt.*' | wc -l)

echo "trials: $trials  old: $old  new: $new  failures: $failed"
echo "runs that had finished before the kill: $finished; temporary files left by kills: $leftovers"
echo "FIGURE pushlist kill failures: $failed (goal 0)"
echo "FIGURE pushlist temporary files left after the next save: $remaining (goal 0)"
[ "$failed" -eq 0 ] && [ "$remaining" -eq 0 ]

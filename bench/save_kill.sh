#!/usr/bin/env bash
# Kills every writer of the program at random moments while it replaces a file of a few MB:
# `qeb pushlist -o`, `qeb sim --vcd` and the main window's Save (bench/desktop_save.cpp). Each
# runs in a folder of a file system with unnamed files (O_TMPFILE: the temporary file gets its
# name only just before the rename) and, where bindfs can mount one, of one without (the
# temporary file is named from the start). Every trial must leave either the old file or the
# new one, never a mix or nothing; the script counts the temporary files the kills leave, shows
# that the next save removes them, and that a file of the user's named like one survives.
# It takes minutes, so it is no ctest test: run it by hand and read its figures.
#
#   bench/save_kill.sh [BUILD_DIR] [TRIALS] [WRITERS]
#       (defaults: build-test, 300, "pushlist vcd desktop")

set -euo pipefail

build=${1:-build-test}
trials=${2:-300}
writers=${3:-pushlist vcd desktop}
qeb=$build/app/qeb
desktop=$build/bench/qeb_desktop_save
blink=$(cd "$(dirname "$0")/.." && pwd)/tests/app/sim/blink.qeb
work=$(mktemp -d)
mounted=""
cleanup() {
    [ -z "$mounted" ] || umount "$mounted" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT
export QT_QPA_PLATFORM=offscreen XDG_CONFIG_HOME="$work/config" XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 700 "$work/config" "$work/runtime"

# Two programs of 80000 lines each; their push lists (about 3 MB) differ in every row.
make_program() {
    awk -v line="$1" 'BEGIN { for (i = 0; i < 80000; ++i) printf "%02X  %s\r\n", i % 256, line }'
}
make_program "13  Port 3" >"$work/old.qeb"
make_program "28  Wait 500 ms" >"$work/new.qeb"
"$qeb" pushlist "$work/old.qeb" -o "$work/old.txt"

# Runs writer $1 on target $2 in the background; sets pid. The main window's Save waits for
# its "saving" line first, so the kills fall into the save and not into the start-up.
start_writer() {
    case $1 in
    pushlist) "$qeb" pushlist "$work/new.qeb" -o "$2" >/dev/null 2>&1 & pid=$! ;;
    vcd) "$qeb" sim "$blink" --quiet --max-steps 100000 --vcd "$2" >/dev/null 2>&1 & pid=$! ;;
    desktop)
        coproc SAVE { exec "$desktop" "$2" 2>/dev/null; }
        pid=$SAVE_PID
        local line=""
        read -r -u "${SAVE[0]}" line || true
        ;;
    esac
}

# What the target held before a run, and its name.
old_content() { if [ "$1" = desktop ]; then echo "$work/old.qeb"; else echo "$work/old.txt"; fi; }
target_name() {
    case $1 in pushlist) echo list.txt ;; vcd) echo trace.vcd ;; desktop) echo prog.qeb ;; esac
}

now_us() { echo $(($(date +%s%N) / 1000)); }

# One writer in one folder: $1 writer, $2 folder, $3 what the folder's file system has.
run_trials() {
    local writer=$1 dir=$2 kind=$3
    local name out old new span_us start
    name=$(target_name "$writer")
    out="$dir/$name"
    old=$(old_content "$writer")
    new="$work/new-$writer"
    # A file of the user's that only looks like a temporary file, untouched for two minutes.
    echo "the user's own" >"$dir/.$name.backup"
    touch -d '2 minutes ago' "$dir/.$name.backup"

    # The new content, and how long an undisturbed save takes (from its start, or for the main
    # window from "saving" to "saved").
    cp "$old" "$out"
    start_writer "$writer" "$out"
    start=$(now_us)
    if [ "$writer" = desktop ]; then
        local saved=""
        read -r -u "${SAVE[0]}" saved || true
        span_us=$(($(now_us) - start))
        wait "$pid" || true
    else
        wait "$pid" || true
        span_us=$(($(now_us) - start))
    fi
    cp "$out" "$new"
    if cmp -s "$old" "$new"; then
        echo "$writer: the old and the new file must differ" >&2
        exit 1
    fi

    local trial delay_us pid olds=0 news=0 failed=0 finished=0 leftovers remaining
    for ((trial = 1; trial <= trials; ++trial)); do
        cp "$old" "$out"
        delay_us=$(((RANDOM * 32768 + RANDOM) % (span_us + span_us / 5 + 1)))
        start_writer "$writer" "$out"
        sleep "$(printf '%d.%06d' $((delay_us / 1000000)) $((delay_us % 1000000)))"
        if kill -KILL "$pid" 2>/dev/null; then :; else finished=$((finished + 1)); fi
        wait "$pid" 2>/dev/null || true
        if cmp -s "$out" "$old"; then
            olds=$((olds + 1))
        elif cmp -s "$out" "$new"; then
            news=$((news + 1))
        else
            failed=$((failed + 1))
            echo "$writer, trial $trial: the file is neither old nor new ($(stat -c %s "$out" 2>/dev/null || echo missing) bytes)"
        fi
    done

    # A killed save cannot remove its temporary file; the next save of the same target removes
    # those no save has touched for a minute. Aged here instead of waiting that minute.
    leftovers=$(find "$dir" -name ".$name.qeb-tmp-*" | wc -l)
    find "$dir" -name ".$name.qeb-tmp-*" -exec touch -d '2 minutes ago' {} +
    start_writer "$writer" "$out"
    wait "$pid" || true
    remaining=$(find "$dir" -name ".$name.qeb-tmp-*" | wc -l)
    local kept=0
    [ -e "$dir/.$name.backup" ] && kept=1

    echo "$writer ($kind): one undisturbed save $((span_us / 1000)) ms; trials $trials: old $olds, new $news, neither $failed; finished before the kill: $finished"
    echo "FIGURE $writer ($kind) kill failures: $failed (goal 0)"
    echo "FIGURE $writer ($kind) temporary files left by $trials kills: $leftovers"
    echo "FIGURE $writer ($kind) temporary files left after the next save: $remaining (goal 0)"
    echo "FIGURE $writer ($kind) look-alike file of the user's kept: $kept (goal 1)"
    [ "$failed" -eq 0 ] && [ "$remaining" -eq 0 ] && [ "$kept" -eq 1 ] || status=1
}

status=0
mkdir "$work/plain"
kinds=("$work/plain" "unnamed files")
# FUSE has no unnamed files: a bindfs mount gives a file system of that kind.
mkdir "$work/fuse-source" "$work/fuse"
if command -v bindfs >/dev/null && bindfs "$work/fuse-source" "$work/fuse" 2>/dev/null; then
    mounted="$work/fuse"
    kinds+=("$work/fuse" "no unnamed files")
else
    echo "bindfs cannot mount here: only the file system with unnamed files is tried"
fi
for writer in $writers; do
    for ((k = 0; k < ${#kinds[@]}; k += 2)); do
        run_trials "$writer" "${kinds[k]}" "${kinds[k + 1]}"
    done
done
exit $status

#!/bin/bash
# Sources qeb's bash completion as bash-completion does and completes command lines the way
# the shell asks for them: the subcommands and every subcommand's options as the programs'
# own --help names them, program files for FILE, and the values an option takes.
# Usage: check_completion.sh QEB COMPLETION_FILE
set -u
qeb=$1 script=$2
. "$(dirname "$0")/../install/checks.sh"

# shellcheck source=/dev/null
. "$script" || fail "$script does not load"
complete -p qeb | grep -qx "complete -F _qeb qeb" || fail "the script does not complete qeb"

# What completing the last word of a command line offers, sorted, one line.
completions() {
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE="$*"
    COMPREPLY=()
    _qeb
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//'
}
expect() {
    local wanted=$1
    shift
    local got
    got=$(completions "$@")
    [ "$got" = "$wanted" ] || fail "'$*': wanted '$wanted', got '$got'"
}

# The subcommands and options as the programs say them, so neither can drift.
names=$("$qeb" --help | awk '/^Subcommands:/ { on = 1; next } on && /^$/ { exit } on { print $1 }')
expect "$(printf '%s\n' --help --version $names | LC_ALL=C sort | tr '\n' ' ' | sed 's/ $//')" qeb ""
expect "program" qeb pro
expect "sim" qeb --help si
for name in $names; do
    # The words of an option line's tag, before the gap to its text.
    options=$( ("$qeb" "$name" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' | sed 's/  .*//' |
        grep -o -- '--*[A-Za-z][A-Za-z-]*'; echo --help) |
        LC_ALL=C sort -u | tr '\n' ' ' | sed 's/ $//')
    expect "$options" qeb "$name" -
done

expect "0 1 2 3" qeb program blink.qeb --speed ""
expect "COM1 COM2 COM3 COM4 COM5 COM6 COM7 COM8 COM9" qeb program blink.qeb --port CO
expect "S1= S2=" qeb sim blink.qeb --set S
expect "--dry-run" qeb program blink.qeb --d
expect "--real-time" qeb sim blink.qeb --re

# FILE: program files and folders, a name with a blank whole; the dump and the list take their
# own kind of file.
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work" || exit 1
mkdir programs
: >blink.qeb
: >"my program.qeb"
: >notes.txt
: >run.vcd
expect "blink.qeb my program.qeb programs" qeb check ""
expect "my program.qeb" qeb sim my
expect "blink.qeb my program.qeb programs" qeb program --dry-run ""
expect "programs run.vcd" qeb sim blink.qeb --vcd ""
expect "notes.txt programs" qeb pushlist blink.qeb -o ""
expect "" qeb ports ""

finish "bash completion of qeb checked"

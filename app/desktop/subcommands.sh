#!/bin/sh
# Writes the help2man include file that gives qeb's manual page a section for every
# subcommand (its synopsis, text and options) and the exit statuses of each, from the
# subcommands' own --help, so the page says exactly what the program says.
# Usage: subcommands.sh QEB OUTPUT
set -eu
qeb=$1 output=$2

# The subcommands are the first words of the lines under "Subcommands:" in qeb --help.
names=$("$qeb" --help | awk '/^Subcommands:/ { on = 1; next } on && /^$/ { exit }
                             on { print $1 }')
[ -n "$names" ] || { echo "qeb --help lists no subcommand" >&2; exit 1; }

# Roff of one subcommand's help. Paragraphs stay paragraphs; an option line (two spaces, a
# dash, the option, two or more spaces, its text) and the deeper indented lines under it
# become one tagged paragraph. The "Exit status:" paragraph is kept aside in a file of its
# own for the EXIT STATUS section.
to_roff() {
    awk -v statusfile="$1" '
    function esc(s) {
        gsub(/\\/, "\\e", s)
        gsub(/-/, "\\-", s)
        return s
    }
    function line(s) {
        s = esc(s)
        if (s ~ /^[.'\'']/) s = "\\&" s
        return s
    }
    function flush() {
        if (para != "") {
            if (para ~ /^Exit status: /) {
                sub(/^Exit status: /, "", para)
                print para > statusfile
            } else {
                # A subsection heading already starts a paragraph.
                if (!first) print ".PP"
                print para
                first = 0
            }
        }
        para = ""
    }
    NR == 1 { sub(/^Usage: /, ""); printf ".SS \"%s\"\n", esc($0); first = 1; next }
    /^$/ { flush(); inoption = 0; next }
    /^  -/ {
        flush()
        text = $0
        sub(/^  +/, "", text)
        if (match(text, /   */)) {
            tag = substr(text, 1, RSTART - 1)
            rest = substr(text, RSTART + RLENGTH)
        } else {
            tag = text
            rest = ""
        }
        first = 0
        print ".TP"
        print "\\fB" esc(tag) "\\fR"
        if (rest != "") print line(rest)
        inoption = 1
        next
    }
    inoption && /^   / { text = $0; sub(/^ +/, "", text); print line(text); next }
    {
        inoption = 0
        text = $0
        sub(/^ +/, "", text)
        para = para == "" ? line(text) : para "\n" line(text)
    }
    END { flush() }'
}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
{
    echo "[SUBCOMMANDS]"
    for name in $names; do
        "$qeb" "$name" --help | to_roff "$work/$name.status"
    done
    echo "[EXIT STATUS]"
    echo "0 when the subcommand succeeded and 2 for a command line it cannot run with;"
    echo "each subcommand:"
    for name in $names; do
        [ -s "$work/$name.status" ] || { echo "qeb $name --help names no exit status" >&2; exit 1; }
        echo ".TP"
        echo ".B qeb $name"
        cat "$work/$name.status"
    done
} >"$output.tmp"
mv "$output.tmp" "$output"

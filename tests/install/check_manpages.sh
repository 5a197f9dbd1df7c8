#!/bin/sh
# Checks the built manual pages against the programs' own help, so neither can drift from the
# other: qeb's page names every subcommand with its synopsis, every option of every
# subcommand and every subcommand's exit statuses; both pages name the port permissions, the
# exit statuses and the licence.
# Usage: check_manpages.sh QEB QEB_PROGRAMMER MAN_DIR
set -eu
qeb=$1 desktop=$2 mandir=$3
. "$(dirname "$0")/checks.sh"

# A page as plain words: roff escapes and requests dropped, all white space one blank.
plain() {
    gzip -dc "$mandir/$1.1.gz" |
        sed -e 's/\\-/-/g' -e 's/\\f[BIRP]//g' -e 's/\\[\/,&]//g' -e 's/\\(lq/"/g' \
            -e 's/\\(rq/"/g' -e 's/\\e/\\/g' -e 's/^\.[A-Z][A-Z]* *//' |
        tr -s ' \n' '  '
}
squeeze() { tr -s ' \n' '  ' | sed 's/^ //; s/ $//'; }
has() { case $1 in *"$2"*) return 0 ;; esac; return 1; }

page=$(plain qeb) || fail "qeb.1.gz is unreadable"
names=$("$qeb" --help | awk '/^Subcommands:/ { on = 1; next } on && /^$/ { exit }
                             on { print $1 }')
[ -n "$names" ] || fail "qeb --help lists no subcommand"
for name in $names; do
    help=$("$qeb" "$name" --help)
    synopsis=$(echo "$help" | sed -n '1s/^Usage: //p')
    has "$page" "$synopsis" || fail "qeb.1 lacks the synopsis '$synopsis'"
    # Every option word the subcommand's help begins an option line with.
    options=$(echo "$help" | sed -n 's/^  \(-[^ ].*\)$/\1/p' | grep -o -- '--*[A-Za-z][A-Za-z-]*' || true)
    [ -n "$options" ] || [ "$name" = check ] || fail "qeb $name --help names no option"
    for option in $options; do
        has "$page" "$option" || fail "qeb.1 lacks option $option of qeb $name"
    done
    status=$(echo "$help" | awk '/^Exit status: / { on = 1; sub(/^Exit status: /, "") }
                                 on && /^$/ { exit } on { print }' | squeeze)
    [ -n "$status" ] || fail "qeb $name --help names no exit status"
    has "$page" "qeb $name $status" || fail "qeb.1 lacks the exit statuses of qeb $name: $status"
done

for program in qeb qeb-programmer; do
    text=$(plain "$program")
    for words in "EXIT STATUS" "SERIAL PORTS" "dialout" 'sudo usermod -aG dialout "$USER"' \
        "GNU GPL version 3 or later"; do
        has "$text" "$words" || fail "$program.1 lacks '$words'"
    done
done
# The desktop program's page tells where help is, its keys and how the language is chosen.
text=$(plain qeb-programmer)
for words in "KEYS" "F1" "F5" "F7" "Ctrl+U" "F10" "manual/de/" "LANGUAGE" "LC_ALL" "POSIX"; do
    has "$text" "$words" || fail "qeb-programmer.1 lacks '$words'"
done
desktop_options=$("$desktop" --help | sed -n 's/^  \(-[^ ].*\)$/\1/p' |
    grep -o -- '--*[A-Za-z][A-Za-z-]*' || true)
for option in $desktop_options; do
    has "$(plain qeb-programmer)" "$option" || fail "qeb-programmer.1 lacks option $option"
done

finish "manual pages match the programs' help"

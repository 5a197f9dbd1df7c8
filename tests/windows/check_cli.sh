#!/bin/sh
# Runs qeb.exe under Wine and the native qeb side by side over every example and the test
# programs, and fails for each command whose standard output, error output, written files or
# exit status differ by a byte: the Windows build must behave as the Linux one.
# Usage: check_cli.sh NATIVE_QEB WINDOWS_FOLDER WORK_FOLDER PROGRAM_FOLDER...
set -u
native=$1 dist=$2 work=$3
shift 3
. "$(dirname "$0")/wine.sh"
native=$(absolute_file "$native")
dist=$(windows_folder "$dist" qeb.exe) || exit $?
work=$(fresh_folder "$work")
mkdir "$work/programs"
new_prefix "$work/prefix"
trap end_prefix EXIT
# Both sides read the same copies under the same relative names, so the names they print agree.
for folder in "$@"; do
    cp "$folder"/*.qeb "$work/programs/"
done
mkdir "$work/programs/folder.qeb"
cd "$work/programs" || exit 1

compared=0
# compare [--os-reason] NAME ARGS...: runs "qeb ARGS" on both sides; files named out.* are
# compared too. With --os-reason the error output's last sentence is the system's own reason
# (Linux' strerror, Windows' FormatMessage) and only what comes before it must agree.
compare() {
    reason=no
    [ "$1" = --os-reason ] && { reason=yes; shift; }
    name=$1
    shift
    for side in linux windows; do
        rm -rf "../$side.files"
        mkdir "../$side.files"
        if [ $side = linux ]; then
            ASAN_OPTIONS=detect_leaks=0 timeout 60 "$native" "$@" \
                >"../$side.out" 2>"../$side.err" </dev/null
        else
            win "$dist/qeb.exe" "$@" >"../$side.out" 2>"../$side.err" </dev/null
        fi
        echo $? >"../$side.status"
        for file in out.*; do
            [ -f "$file" ] && mv "$file" "../$side.files/"
        done
    done
    compared=$((compared + 1))
    if [ $reason = yes ]; then
        for side in linux windows; do
            sed 's/\. [^.]*\.$/./' "../$side.err" >"../$side.err.cut"
            mv "../$side.err.cut" "../$side.err"
        done
    fi
    for part in out err status; do
        cmp -s "../linux.$part" "../windows.$part" && continue
        fail "qeb $* ($name): $part differs"
        diff "../linux.$part" "../windows.$part" | head -n 10
    done
    diff -r "../linux.files" "../windows.files" >/dev/null ||
        fail "qeb $* ($name): the written files differ"
}

for program in *.qeb; do
    [ -f "$program" ] || continue
    compare "$program" check "$program"
    compare "$program" pushlist "$program"
    compare "$program" pushlist "$program" -o out.txt
    compare "$program" sim "$program" --max-steps 2000 --vcd out.vcd
    compare "$program" program "$program" --dry-run --speed 0
    compare "$program" program "$program" --dry-run --speed 3
done
# What the user may get wrong: no such file, a folder, a bad option, no subcommand; a name
# that Windows' ANSI code page cannot hold.
cp blink.qeb "Ωmega ж.qeb"
compare names pushlist "Ωmega ж.qeb"
compare names sim "Ωmega ж.qeb" --max-steps 20 --vcd "out.Ω.vcd"
compare --os-reason names check "Ωmissing.qeb"
compare --os-reason errors check missing.qeb
compare errors pushlist folder.qeb
compare errors program blink.qeb --dry-run --speed 9
compare errors sim blink.qeb --max-steps many
compare errors frobnicate
compare errors
compare version --version

finish "qeb.exe under Wine matched qeb in all $compared commands"

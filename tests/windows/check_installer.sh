#!/bin/sh
# Installs the Windows installer silently into a fresh Wine prefix as an ordinary user would
# (no administrator rights asked for), checks what it put where (programs, manual, examples,
# Start-menu entry, the .qeb file type, the entry in the installed apps), runs the installed
# programs, uninstalls silently and checks that no file and no registry key is left behind.
# Usage: check_installer.sh WINDOWS_OUT VERSION WORK_FOLDER
set -u
out=$1 version=$2 work=$3
. "$(dirname "$0")/wine.sh"
setup=$out/qeb-programmer-$version-setup.exe
built "$setup" || exit $?

work=$(fresh_folder "$work")
trap end_prefix EXIT
new_prefix "$work/prefix"
classes='HKCU\Software\Classes'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QEBProgrammer'

# reg_default KEY: the key's default value, empty when the key does not exist.
reg_default() {
    win reg query "$1" /ve 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p'
}
reg_has() { win reg query "$1" >/dev/null 2>&1; }
# Every file and folder of drive C: but Wine's own temporary ones.
drive_c() {
    (cd "$WINEPREFIX/drive_c" && find . ! -path './windows/*' ! -path './users/*/Temp/*' \
        ! -path './users/*/AppData/Local/Temp/*' | sort)
}

drive_c >"$work/before"
win "$setup" /S
status=$?
timeout 60 wineserver -w
[ $status -eq 0 ] || fail "the silent install ended with $status"

local_app=$(unix_path 'C:\users\'"$(id -un)"'\AppData\Local')
folder="$local_app/Programs/QEB Programmer"
win_folder=$(win winepath -w "$folder" 2>/dev/null | tr -d '\r')
for file in qeb.exe qeb-programmer.exe uninstall.exe Qt6Core.dll platforms/qwindows.dll \
    manual/index.html manual/de/index.html examples/blink.qeb LICENSE.txt; do
    [ -f "$folder/$file" ] || fail "the install lacks $file"
done
start_menu=$(unix_path 'C:\users\'"$(id -un)"'\AppData\Roaming\Microsoft\Windows\Start Menu\Programs')
[ -f "$start_menu/QEB Programmer.lnk" ] || fail "no Start-menu entry \"QEB Programmer\""
[ "$(reg_default "$classes\\.qeb")" = QEBProgrammer.Program ] ||
    fail ".qeb files are not QEBProgrammer.Program's"
command="\"$win_folder\\qeb-programmer.exe\" \"%1\""
[ "$(reg_default "$classes\\QEBProgrammer.Program\\shell\\open\\command")" = "$command" ] ||
    fail "opening a .qeb file does not run $command"
win reg query "$uninstall_key" /v DisplayVersion 2>/dev/null | tr -d '\r' |
    grep -q "REG_SZ *$version\$" || fail "the installed apps do not list version $version"

# The installed programs run from their folder, with what they were installed with.
win "$folder/qeb.exe" --version >"$work/version" 2>&1 || fail "the installed qeb.exe --version failed"
grep -q "^qeb $version" "$work/version" || fail "qeb.exe --version says: $(head -n 1 "$work/version")"
(cd "$folder/examples" && win "$folder/qeb.exe" check blink.qeb) >"$work/check" 2>&1 ||
    fail "the installed qeb.exe could not check its own example: $(cat "$work/check")"
win "$folder/qeb-programmer.exe" --version >"$work/desktop-version" 2>&1 ||
    fail "the installed qeb-programmer.exe --version failed"
grep -q "^qeb-programmer $version" "$work/desktop-version" ||
    fail "qeb-programmer.exe --version says: $(head -n 1 "$work/desktop-version")"
# What the program writes when it runs; the uninstaller takes it away too.
win reg add 'HKCU\Software\QEBProgrammer' /v COMPort /t REG_DWORD /d 1 /f >/dev/null 2>&1

win "$folder/uninstall.exe" /S
status=$?
# The uninstaller runs on from a copy of itself; the prefix is idle once it is done.
timeout 120 wineserver -w
[ $status -eq 0 ] || fail "the silent uninstall ended with $status"
[ ! -e "$folder" ] || fail "the uninstall left $(cd "$folder" && find . | head -n 5 | tr '\n' ' ')"
drive_c >"$work/after"
diff "$work/before" "$work/after" >"$work/left" || fail "left behind: $(grep '^>' "$work/left" | head -n 10 | tr '\n' ' ')"
for key in "$classes\\.qeb" "$classes\\QEBProgrammer.Program" "$uninstall_key" \
    'HKCU\Software\QEBProgrammer'; do
    reg_has "$key" && fail "the uninstall left the registry key $key"
done

finish "the installer put QEB Programmer $version in place for one user, and its uninstaller took all of it away"

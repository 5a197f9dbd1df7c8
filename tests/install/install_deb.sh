#!/bin/sh
# Installs the Debian package with apt-get as a user would, runs the installed tool on an
# installed example, and removes the package again, also when a check fails. Skips (status
# 77) where it may not change the system: not root, apt or dpkg busy, or the package already
# installed by someone else.
# Usage: install_deb.sh DEB VERSION
set -u
deb=$1 version=$2
skip=77

if [ "$(id -u)" != 0 ]; then
    echo "SKIP: installing a package needs root"
    exit $skip
fi
if dpkg-query -W -f '${Status}' qeb-programmer 2>/dev/null | grep -q 'ok installed'; then
    echo "SKIP: qeb-programmer is already installed here; it is left alone"
    exit $skip
fi

# apt's download user must be able to read the package.
folder=$(mktemp -d)
chmod 755 "$folder"
cp "$deb" "$folder/qeb-programmer.deb"
chmod 644 "$folder/qeb-programmer.deb"
installed=no
cleanup() {
    if [ $installed = yes ]; then
        DEBIAN_FRONTEND=noninteractive apt-get purge -y qeb-programmer >/dev/null 2>&1 ||
            dpkg --purge qeb-programmer >/dev/null 2>&1
    fi
    rm -rf "$folder"
}
trap cleanup EXIT

log=$folder/apt.log
if ! DEBIAN_FRONTEND=noninteractive apt-get install -y --no-install-recommends \
    -o DPkg::Lock::Timeout=0 "$folder/qeb-programmer.deb" >"$log" 2>&1; then
    if grep -qiE 'could not get lock|unable to acquire|is another process using it' "$log"; then
        echo "SKIP: apt or dpkg is busy"
        exit $skip
    fi
    # A half-done install is still removed.
    dpkg-query -W qeb-programmer >/dev/null 2>&1 && installed=yes
    cat "$log"
    echo "FAIL: apt-get install"
    exit 1
fi
installed=yes

. "$(dirname "$0")/checks.sh"
for program in qeb qeb-programmer; do
    out=$($program --version) || fail "$program --version"
    [ "$(echo "$out" | head -n 1)" = "$program $version" ] ||
        fail "$program --version printed '$out'"
done
[ -f /usr/share/doc/qeb-programmer/copyright ] || fail "no /usr/share/doc/qeb-programmer/copyright"
[ "$(command -v qeb)" = /usr/bin/qeb ] || fail "qeb is not /usr/bin/qeb"
qeb check /usr/share/qeb-programmer/examples/blink.qeb || fail "qeb check on the example"

DEBIAN_FRONTEND=noninteractive apt-get purge -y qeb-programmer >/dev/null 2>&1 ||
    fail "apt-get purge"
installed=no
[ ! -e /usr/bin/qeb ] || fail "/usr/bin/qeb is still there after the removal"

finish "installed, ran and removed the package"

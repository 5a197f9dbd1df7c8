#!/bin/sh
# Checks the Debian package: its control fields, the dependencies dpkg-shlibdeps found, the
# files it installs, and lintian, Debian's own package checker, without an error or warning.
# Usage: check_deb.sh DEB APP_ID VERSION
set -eu
deb=$1 id=$2 version=$3
. "$(dirname "$0")/checks.sh"

info=$(dpkg-deb --info "$deb")
echo "$info"
field() { echo "$info" | sed -n "s/^ $1: //p"; }
[ "$(field Package)" = qeb-programmer ] || fail "Package"
[ "$(field Version)" = "$version" ] || fail "Version"
[ "$(field Section)" = electronics ] || fail "Section"
echo "$(field Maintainer)" | grep -qE '^[^<>]+ <[^<>@ ]+@[^<>@ ]+>$' ||
    fail "Maintainer '$(field Maintainer)' has no name and mail address"
[ -n "$(field Description)" ] || fail "no Description"
depends=$(field Depends)
for library in libc6 libstdc++6 libqt6core6 libqt6gui6 libqt6widgets6 libqt6serialport6 \
    libqt6svg6 qt6-qpa-plugins; do
    echo "$depends" | grep -q "\\b$library\\b" || fail "Depends lacks $library"
done
case $depends in *libasan* | *libubsan*) fail "the package holds sanitized programs" ;; esac
echo "$(field Recommends)" | grep -q "\\bqt6-translations-l10n\\b" || fail "Recommends lacks Qt's translations"

contents=$(dpkg-deb --contents "$deb" | awk '{print $NF}')
for path in ./usr/bin/qeb ./usr/bin/qeb-programmer \
    ./usr/share/applications/$id.desktop \
    ./usr/share/icons/hicolor/scalable/apps/$id.svg \
    ./usr/share/icons/hicolor/48x48/apps/$id.png \
    ./usr/share/icons/hicolor/256x256/apps/$id.png \
    ./usr/share/mime/packages/$id.xml \
    ./usr/share/metainfo/$id.metainfo.xml \
    ./usr/share/man/man1/qeb.1.gz ./usr/share/man/man1/qeb-programmer.1.gz \
    ./usr/share/bash-completion/completions/qeb \
    ./usr/share/doc/qeb-programmer/copyright ./usr/share/doc/qeb-programmer/changelog.gz \
    ./usr/share/lintian/overrides/qeb-programmer \
    ./usr/share/doc/qeb-programmer/manual/index.html \
    ./usr/share/doc/qeb-programmer/manual/de/index.html \
    ./usr/share/qeb-programmer/examples/running_light.qeb \
    ./usr/share/qeb-programmer/examples/blink.qeb; do
    echo "$contents" | grep -qxF "$path" || fail "package lacks $path"
done

# Debian's hardening in both programs, read from the binaries: relocations read-only (RELRO)
# and bound at start (BIND_NOW), position independent, the stack protector, and fortified
# libc calls where a call is left to check at run time (qeb has such a call).
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
dpkg-deb -x "$deb" "$work"
for program in qeb qeb-programmer; do
    binary=$work/usr/bin/$program
    readelf -lW "$binary" | grep -q GNU_RELRO || fail "$program is not linked with -z relro"
    readelf -dW "$binary" | grep -qE 'FLAGS.*(BIND_NOW| NOW)' || fail "$program is not linked with -z now"
    readelf -hW "$binary" | grep -q 'DYN (Position-Independent' || fail "$program is no PIE"
    readelf --dyn-syms -W "$binary" | grep -q '__stack_chk_fail' ||
        fail "$program has no stack protector"
done
readelf --dyn-syms -W "$work/usr/bin/qeb" | grep -qE '__[a-z]+_chk@' ||
    fail "qeb calls no fortified libc function"

# Tag lines read "E: package: tag" or "W: ..."; infos, notes and pedantic hints pass, but for
# the hardening ones: both programs carry Debian's hardening flags.
if command -v lintian >/dev/null; then
    tags=$(lintian --display-info --pedantic --tag-display-limit 0 "$deb" 2>&1) || true
    echo "$tags"
    echo "$tags" | grep -qE '^[EW]: ' && fail "lintian reports errors or warnings"
    echo "$tags" | grep -qE '^[A-Z]: [^ ]+ hardening-' && fail "lintian misses hardening flags"
else
    fail "lintian is not installed (sh tools/install-deps.sh --tests)"
fi

finish "package checked"

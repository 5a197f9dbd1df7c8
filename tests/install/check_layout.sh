#!/bin/sh
# Installs a build into a temporary DESTDIR and checks every file of the layout: programs,
# desktop entry, icons, MIME type, AppStream data, manual pages, manual and examples.
# Usage: check_layout.sh BUILD_DIR PREFIX APP_ID MIME_TYPE VERSION [HOMEPAGE]
set -eu
build=$1 prefix=$2 id=$3 mime=$4 version=$5 homepage=${6:-}

dest=$(mktemp -d)
trap 'rm -rf "$dest"' EXIT
DESTDIR=$dest cmake --install "$build" --prefix "$prefix" >/dev/null
root=$dest$prefix
. "$(dirname "$0")/checks.sh"

sizes="16 24 32 48 64 128 256"
expected="bin/qeb
bin/qeb-programmer
share/applications/$id.desktop
share/icons/hicolor/scalable/apps/$id.svg
share/mime/packages/$id.xml
share/metainfo/$id.metainfo.xml
share/man/man1/qeb.1.gz
share/man/man1/qeb-programmer.1.gz
share/bash-completion/completions/qeb
share/doc/qeb-programmer/copyright
share/doc/qeb-programmer/changelog.gz
share/lintian/overrides/qeb-programmer
share/doc/qeb-programmer/manual/index.html
share/doc/qeb-programmer/manual/instructions.html
share/doc/qeb-programmer/manual/manual.css
share/doc/qeb-programmer/manual/wiring.html
share/doc/qeb-programmer/manual/de/index.html
share/doc/qeb-programmer/manual/de/instructions.html
share/doc/qeb-programmer/manual/de/wiring.html
share/qeb-programmer/examples/alarm.qeb
share/qeb-programmer/examples/blink.qeb
share/qeb-programmer/examples/blink_four_times.qeb
share/qeb-programmer/examples/counter.qeb
share/qeb-programmer/examples/dimmer.qeb
share/qeb-programmer/examples/examples.ini
share/qeb-programmer/examples/fade.qeb
share/qeb-programmer/examples/flash_groups.qeb
share/qeb-programmer/examples/light_switch.qeb
share/qeb-programmer/examples/logic.qeb
share/qeb-programmer/examples/running_light.qeb
share/qeb-programmer/examples/subroutine.qeb
share/qeb-programmer/examples/thermostat.qeb"
for size in $sizes; do
    expected="$expected
share/icons/hicolor/${size}x${size}/apps/$id.png"
done

# Exactly these files, nothing more and nothing less.
installed=$(cd "$root" && find . -type f | sed 's|^\./||' | LC_ALL=C sort)
wanted=$(echo "$expected" | LC_ALL=C sort)
if [ "$installed" != "$wanted" ]; then
    fail "installed files differ from the layout"
    echo "$wanted" >"$dest/wanted"
    echo "$installed" >"$dest/installed"
    diff "$dest/wanted" "$dest/installed" || true
fi

for program in qeb qeb-programmer; do
    [ -x "$root/bin/$program" ] || fail "bin/$program is not executable"
    out=$("$root/bin/$program" --version) || fail "$program --version failed"
    [ "$(echo "$out" | head -n 1)" = "$program $version" ] || fail "$program --version printed '$out'"
    echo "$out" | grep -qF "License GPLv3+: GNU GPL version 3 or later" ||
        fail "$program --version names no licence"
done
for example in "$root"/share/qeb-programmer/examples/*.qeb; do
    "$root/bin/qeb" check "$example" || fail "qeb check on the installed $example"
done

desktop=$root/share/applications/$id.desktop
# Not even a hint: two main categories, for one, would show the program twice in menus.
said=$(desktop-file-validate "$desktop" 2>&1) || fail "desktop-file-validate"
[ -z "$said" ] || fail "desktop-file-validate: $said"
for line in "Name=QEB Programmer" "Exec=qeb-programmer %f" "Icon=$id" "MimeType=$mime;" \
    "Categories=Education;Electronics;" "StartupWMClass=qeb-programmer"; do
    grep -qxF "$line" "$desktop" || fail "desktop entry lacks '$line'"
done
grep -q '^Name\[de\]=' "$desktop" || fail "desktop entry lacks a German name"
grep -q '^Comment\[de\]=' "$desktop" || fail "desktop entry lacks a German comment"

metainfo=$root/share/metainfo/$id.metainfo.xml
appstreamcli validate --no-net "$metainfo" || fail "appstreamcli"
grep -qF "<release version=\"$version\"" "$metainfo" || fail "metainfo names no release $version"
grep -qF "<project_license>GPL-3.0-or-later</project_license>" "$metainfo" ||
    fail "metainfo names no GPL-3.0-or-later licence"
# Web addresses only where the project has one of its own.
if [ -z "$homepage" ]; then
    if grep -qE "<url|<image" "$metainfo"; then fail "metainfo names a web address"; fi
else
    grep -qF "<url type=\"homepage\">$homepage</url>" "$metainfo" || fail "metainfo lacks $homepage"
fi

copyright=$root/share/doc/qeb-programmer/copyright
head -n 1 "$copyright" | grep -qxF \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ||
    fail "copyright is not in Debian's machine-readable form"
grep -qxF "License: GPL-3+" "$copyright" || fail "copyright names no GPL-3+"
gzip -dc "$root/share/doc/qeb-programmer/changelog.gz" | head -n 1 |
    grep -qF "qeb-programmer ($version)" || fail "changelog does not start with $version"

mimefile=$root/share/mime/packages/$id.xml
xmllint --noout "$mimefile" || fail "MIME XML is not well-formed"
grep -qF "<mime-type type=\"$mime\">" "$mimefile" || fail "MIME XML lacks $mime"
grep -qF '<glob pattern="*.qeb"/>' "$mimefile" || fail "MIME XML lacks the *.qeb glob"

svg=$root/share/icons/hicolor/scalable/apps/$id.svg
xmllint --noout "$svg" || fail "icon SVG is not well-formed"
for size in $sizes; do
    png=$root/share/icons/hicolor/${size}x${size}/apps/$id.png
    file "$png" | grep -qF "PNG image data, $size x $size," || fail "$png: $(file -b "$png")"
done

for page in qeb qeb-programmer; do
    man=$root/share/man/man1/$page.1.gz
    text=$(gzip -dc "$man") || fail "$page.1.gz is no gzip file"
    echo "$text" | grep -q '^\.TH ' || fail "$page.1 has no title line"
    echo "$text" | grep -qF "$page $version" || fail "$page.1 names no version $version"
    echo "$text" | grep -q '^\.SH SYNOPSIS' || fail "$page.1 has no synopsis"
done

finish "install layout under $prefix: every file checked"

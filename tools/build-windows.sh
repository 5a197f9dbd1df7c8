#!/bin/sh
# Builds the Windows programs on Debian: qeb.exe and qeb-programmer.exe with the Qt DLLs,
# plugins and MinGW runtime beside them in OUT/qeb-programmer/, and the per-user installer
# OUT/qeb-programmer-VERSION-setup.exe.
#
# Debian has no Qt for Windows, so Qt's own Debian source (qt6-base, qt6-serialport, the
# version of the host's Qt, whose moc, rcc and uic run here) is cross-compiled once with
# MinGW-w64 into a cache outside the clone, ${XDG_CACHE_HOME:-~/.cache}/qeb-windows-qt, keyed by
# Qt's version and the options below; later runs reuse it, a half-built one is built again.
#
# Usage: sh tools/build-windows.sh [-jN] OUT      (N parallel jobs, 2 unless given)
#        sh tools/build-windows.sh --cache-state  says whether the Qt cache is ready, without
#                                                  building: "ready DIR", "incomplete DIR" or
#                                                  "missing DIR"
set -eu

usage="usage: sh tools/build-windows.sh [-jN] OUT | --cache-state"
jobs=2 state_only=no out=
case ${1:-} in
    -j[0-9]*) jobs=${1#-j}; shift ;;
    --cache-state) state_only=yes; shift
        [ $# -eq 0 ] || { echo "$usage" >&2; exit 2; } ;;
esac
case $jobs in
    ''|*[!0-9]*|0) echo "build-windows.sh: -j needs a positive number" >&2; exit 2 ;;
esac
if [ $state_only = no ]; then
    [ $# -eq 1 ] && [ -n "$1" ] || { echo "$usage" >&2; exit 2; }
    mkdir -p "$1"
    out=$(cd "$1" && pwd)
fi
source=$(cd "$(dirname "$0")/.." && pwd)
triplet=x86_64-w64-mingw32
host_cmake=/usr/lib/x86_64-linux-gnu/cmake

step() { echo "== $* ($(date -u +%H:%M:%S))"; }
die() { echo "build-windows.sh: $*" >&2; exit 1; }

for tool in $triplet-g++-posix $triplet-objdump $triplet-strip makensis cmake ninja apt-get \
    dpkg-source dpkg-query flock rsvg-convert icotool; do
    command -v $tool >/dev/null ||
        die "$tool is missing (sh tools/install-deps.sh --tests installs it)"
done

# Qt for Windows must be the host's version: the host's moc and rcc write its code.
installed_version() {
    case $(dpkg-query -W -f '${db:Status-Status} ${Version}' "$1" 2>/dev/null) in
        "installed "?*) dpkg-query -W -f '${Version}' "$1" ;;
        *) die "$1 is not installed (sh tools/install-deps.sh)" ;;
    esac
}
qt_version=$(installed_version qt6-base-dev)
serial_version=$(installed_version qt6-serialport-dev)
compiler_version=$($triplet-g++-posix -dumpversion)

# Only what the programs use: Core, Gui, Widgets, PrintSupport and Serial Port, the Windows
# platform plugin and the styles, without debug information. OpenGL stays at its default (the
# Windows platform plugin needs it in 6.4); Debian's source lacks the tablet headers; the rest
# only costs build time.
qt_options="-DCMAKE_BUILD_TYPE=Release -DBUILD_SHARED_LIBS=ON
 -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF -DQT_BUILD_BENCHMARKS=OFF
 -DFEATURE_separate_debug_info=OFF -DFEATURE_tabletevent=OFF
 -DFEATURE_sql=OFF -DFEATURE_dbus=OFF -DFEATURE_network=OFF -DFEATURE_concurrent=OFF
 -DFEATURE_xml=OFF -DFEATURE_zstd=OFF -DFEATURE_vulkan=OFF -DFEATURE_jpeg=OFF
 -DFEATURE_testlib=OFF"
key=$(printf '%s\n' "$qt_version" "$serial_version" "$compiler_version" "$qt_options" |
    sha256sum | cut -c1-16)
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/qeb-windows-qt
case $cache_root in /*) ;; *) die "the cache folder $cache_root is not an absolute path" ;; esac
cache=$cache_root/qt-${qt_version%%+*}-$key
qt=$cache/prefix

# What a finished cache holds; the stamp is written last, after everything else.
cache_ready() {
    [ "$(cat "$cache/ready" 2>/dev/null)" = "$key" ] &&
        for file in bin/Qt6Core.dll bin/Qt6Gui.dll bin/Qt6Widgets.dll bin/Qt6PrintSupport.dll \
            bin/Qt6SerialPort.dll plugins/platforms/qwindows.dll \
            plugins/styles/qwindowsvistastyle.dll bin/qt-cmake \
            lib/cmake/Qt6SerialPort/Qt6SerialPortConfig.cmake; do
            [ -s "$qt/$file" ] || return 1
        done
}

# Qt's Debian source through apt, from deb-src entries made from the machine's own deb entries,
# in a private apt state so the system's sources and lists stay untouched.
fetch_sources() {
    apt=$cache/apt
    mkdir -p "$apt/parts" "$apt/lists/partial" "$apt/cache/archives/partial"
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t\n]|$)/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            "$file" >"$apt/parts/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        sed -n 's/^[[:space:]]*deb[[:space:]]/deb-src /p' "$file"
    done >"$apt/parts/from-lists.list"
    set -- -o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$apt/parts" \
        -o Dir::State::Lists="$apt/lists" -o Dir::Cache="$apt/cache" -o APT::Get::List-Cleanup=0
    apt-get "$@" -q update >"$apt/update.log" 2>&1 ||
        { cat "$apt/update.log"; die "apt-get update for Qt's source failed"; }
    mkdir -p "$cache/src"
    (cd "$cache/src" &&
        apt-get "$@" -q source --download-only "qt6-base=$qt_version" \
            "qt6-serialport=$serial_version" >"$apt/source.log" 2>&1) ||
        { cat "$apt/source.log"; die "Qt's source (qt6-base $qt_version, qt6-serialport" \
            "$serial_version) could not be fetched"; }
    for dsc in "$cache"/src/qt6-base_*.dsc "$cache"/src/qt6-serialport_*.dsc; do
        [ -f "$dsc" ] || die "apt-get left no $dsc"
    done
    # apt checked the files against the archive's signed lists; dpkg-source has no key of its
    # own to check the .dsc signature with and only says so.
    (cd "$cache/src" &&
        dpkg-source -x qt6-base_*.dsc qtbase &&
        dpkg-source -x qt6-serialport_*.dsc qtserialport) >"$apt/unpack.log" 2>&1 ||
        { cat "$apt/unpack.log"; die "Qt's source could not be unpacked"; }
}

build_qt() {
    step "cross-building Qt $qt_version for Windows into $cache (once)"
    # Other caches are left-overs of other versions or options: only one is kept.
    rm -rf "$cache_root"/qt-*
    mkdir -p "$cache"
    fetch_sources
    # shellcheck disable=SC2086 # one word per option
    cmake -S "$cache/src/qtbase" -B "$cache/build/qtbase" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$source/cmake/mingw-w64-x86_64.cmake" \
        -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=$host_cmake \
        -DCMAKE_INSTALL_PREFIX="$qt" $qt_options >"$cache/qtbase-configure.log" 2>&1 ||
        { tail -n 40 "$cache/qtbase-configure.log"; die "configuring qtbase failed"; }
    cmake --build "$cache/build/qtbase" --parallel "$jobs" >"$cache/qtbase-build.log" 2>&1 ||
        { tail -n 40 "$cache/qtbase-build.log"; die "building qtbase failed"; }
    cmake --install "$cache/build/qtbase" >/dev/null
    "$qt/bin/qt-cmake" -S "$cache/src/qtserialport" -B "$cache/build/qtserialport" -G Ninja \
        -DCMAKE_BUILD_TYPE=Release -DQT_BUILD_EXAMPLES=OFF -DQT_BUILD_TESTS=OFF \
        >"$cache/qtserialport-configure.log" 2>&1 ||
        { tail -n 40 "$cache/qtserialport-configure.log"; die "configuring qtserialport failed"; }
    cmake --build "$cache/build/qtserialport" --parallel "$jobs" \
        >"$cache/qtserialport-build.log" 2>&1 ||
        { tail -n 40 "$cache/qtserialport-build.log"; die "building qtserialport failed"; }
    cmake --install "$cache/build/qtserialport" >/dev/null
    # Only the installed Qt is kept.
    rm -rf "$cache/build" "$cache/src" "$cache/apt"
    echo "$key" >"$cache/ready"
}

if [ $state_only = yes ]; then
    if cache_ready; then echo "ready $cache"
    elif [ -e "$cache" ]; then echo "incomplete $cache"
    else echo "missing $cache"
    fi
    exit 0
fi

mkdir -p "$cache_root"
# One build at a time: a second run waits and then finds the cache ready.
exec 9>"$cache_root/lock"
flock 9
if cache_ready; then
    step "Qt $qt_version for Windows from $cache"
else
    [ ! -e "$cache" ] || echo "the Qt cache $cache is incomplete: building it again"
    build_qt
    cache_ready || die "the Qt build in $cache is incomplete"
fi

step "building qeb.exe and qeb-programmer.exe"
build=$out/build
launcher=
command -v ccache >/dev/null && launcher=ccache
# The host's rcc compresses with zstd unless told otherwise; this Qt cannot read that.
cmake -S "$source" -B "$build" -G Ninja --toolchain "$source/cmake/mingw-w64-x86_64.cmake" \
    -DCMAKE_PREFIX_PATH="$qt" -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=$host_cmake \
    -DCMAKE_BUILD_TYPE=Release -DQEB_BUILD_TESTS=OFF -DQEB_BUILD_BENCH=OFF \
    -DCMAKE_AUTORCC_OPTIONS=--no-zstd ${launcher:+-DCMAKE_CXX_COMPILER_LAUNCHER=$launcher} \
    >"$out/configure.log" 2>&1 || { tail -n 40 "$out/configure.log"; die "configuring failed"; }
cmake --build "$build" --parallel "$jobs" >"$out/build.log" 2>&1 ||
    { grep -B2 -A10 -m5 'error' "$out/build.log" || tail -n 40 "$out/build.log"; die "building failed"; }
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")
[ -n "$version" ] || die "the build names no version"

step "deploying into $out/qeb-programmer"
dist=$out/qeb-programmer
stage=$out/stage
rm -rf "$dist" "$stage"
cmake --install "$build" --prefix "$stage" >/dev/null
mv "$stage/bin" "$dist"
rm -rf "$stage"
cp "$source/LICENSE" "$dist/LICENSE.txt"
mkdir -p "$dist/platforms" "$dist/styles" "$dist/translations"
cp "$qt/plugins/platforms/qwindows.dll" "$dist/platforms/"
cp "$qt"/plugins/styles/*.dll "$dist/styles/"
# Qt's own German buttons and dialogs, where the host has them; Qt finds them beside the
# programs through qt.conf.
for catalogue in qtbase qtserialport; do
    qm=/usr/share/qt6/translations/${catalogue}_de.qm
    if [ -f "$qm" ]; then cp "$qm" "$dist/translations/"; fi
done
printf '[Paths]\nPrefix = .\nPlugins = .\nTranslations = translations\n' >"$dist/qt.conf"

# Every DLL the programs and plugins import that Windows itself does not have, found in Qt's
# or the compiler's folders, and theirs in turn.
gcc_dir=$(dirname "$($triplet-g++-posix -print-libgcc-file-name)")
search="$qt/bin $gcc_dir /usr/$triplet/lib /usr/lib/gcc/$triplet/${compiler_version%%.*}-posix"
imports() { $triplet-objdump -p "$1" | sed -n 's/^[[:space:]]*DLL Name: //p'; }
queue=$(find "$dist" -name '*.exe' -o -name '*.dll')
while [ -n "$queue" ]; do
    next=
    for file in $queue; do
        for dll in $(imports "$file"); do
            [ -e "$dist/$dll" ] && continue
            found=
            for dir in $search; do
                [ -f "$dir/$dll" ] && { found=$dir/$dll; break; }
            done
            # Not ours to ship: a DLL of Windows itself (kernel32, user32, the C runtime...).
            [ -n "$found" ] || continue
            cp "$found" "$dist/$dll"
            next="$next $dist/$dll"
        done
    done
    queue=$next
done
for dll in Qt6Core.dll Qt6Gui.dll Qt6Widgets.dll Qt6PrintSupport.dll Qt6SerialPort.dll libstdc++-6.dll \
    libgcc_s_seh-1.dll libwinpthread-1.dll; do
    [ -f "$dist/$dll" ] || die "$dll was not deployed"
done
find "$dist" \( -name '*.exe' -o -name '*.dll' \) -exec $triplet-strip --strip-unneeded {} +

step "making the installer"
# What the uninstaller removes: each file, then each folder deepest first, only if empty.
files=$out/files.nsh
(cd "$dist" &&
    find . -type f | sort | sed 's|^\./||; s|/|\\|g; s|.*|    Delete "$INSTDIR\\&"|' &&
    find . -mindepth 1 -type d | sort -r | sed 's|^\./||; s|/|\\|g; s|.*|    RMDir "$INSTDIR\\&"|') \
    >"$files"
setup=qeb-programmer-$version-setup.exe
rm -f "$out"/qeb-programmer-*-setup.exe
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DDIST="$dist" -DFILES="$files" \
    -DOUTFILE="$out/$setup" -DICON="$build/app/windows/qeb.ico" \
    "$source/app/windows/installer.nsi" >"$out/installer.log" 2>&1 ||
    { cat "$out/installer.log"; die "makensis failed"; }
step "done: $dist and $out/$setup"

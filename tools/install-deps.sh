#!/bin/sh
# Installs what QEB Programmer needs on Debian 12.
#   sh tools/install-deps.sh           building, running and packaging the two programs
#   sh tools/install-deps.sh --tests   that, and what the tests and benchmarks need on top
set -e
tests=no
case ${1:-} in
    "") ;;
    --tests) tests=yes ;;
    *) echo "usage: sh tools/install-deps.sh [--tests]" >&2; exit 2 ;;
esac
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo

# The compiler, Qt and libudev (the device list follows hot-plug events); lrelease (qt6-l10n-tools) compiles the translation; rsvg-convert,
# help2man and gzip make the icons and manual pages; dpkg-dev and file let cpack make the
# Debian package. At run time: the SVG icon engine (the desktop theme's icons), the platform
# plugins, Qt's own German texts and a fixed-pitch font.
packages="cmake make g++ pkg-config libudev-dev
    qt6-base-dev qt6-serialport-dev libqt6svg6 qt6-qpa-plugins libgl-dev
    qt6-l10n-tools qt6-translations-l10n
    fonts-dejavu-core
    librsvg2-bin help2man gzip
    dpkg-dev file"
if [ $tests = yes ]; then
    # GoogleTest and Google Benchmark; an X server, a window manager and X tools for the
    # tests that need a real desktop; strace shows which files an installed program reads;
    # GTKWave's vcd2fst and fst2vcd read the simulator's VCD files back and pdftotext
    # (poppler-utils) the worksheets; bindfs mounts a file system without unnamed files
    # (O_TMPFILE) for the save tests; the desktop's and Debian's validators; the MinGW-w64
    # cross compiler, Ninja, icoutils (the .ico) and NSIS build the Windows programs and their
    # installer (tools/build-windows.sh, which fetches Qt's source with apt-get source), and
    # Wine runs them; emscripten builds the logic's tests to run under node and the web
    # edition, npm installs its locked packages and chromium runs its page headless.
    packages="$packages
    libgtest-dev libgmock-dev libbenchmark-dev
    xvfb openbox xdotool wmctrl x11-utils strace
    gtkwave poppler-utils bindfs
    desktop-file-utils appstream libxml2-utils lintian
    g++-mingw-w64-x86-64-posix ninja-build icoutils nsis wine wine64
    emscripten chromium"
    # A machine whose Node.js came from elsewhere has its npm already, and Debian's npm
    # conflicts with such a nodejs.
    command -v npm >/dev/null 2>&1 || packages="$packages npm"
fi

$SUDO apt-get update
# shellcheck disable=SC2086 # one word per package
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends $packages

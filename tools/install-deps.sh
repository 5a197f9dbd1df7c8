#!/bin/sh
# Installs what QEB Programmer needs to build, test, install and package on Debian 12.
set -e
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    cmake make g++ pkg-config libudev-dev \
    qt6-base-dev qt6-serialport-dev libqt6svg6 qt6-qpa-plugins libgl-dev \
    qt6-l10n-tools qt6-translations-l10n \
    libgtest-dev libgmock-dev libbenchmark-dev \
    fonts-dejavu-core \
    xvfb openbox xdotool wmctrl x11-utils \
    librsvg2-bin help2man gzip \
    desktop-file-utils appstream libxml2-utils file \
    dpkg-dev
# GTKWave's vcd2fst and fst2vcd read the simulator's VCD files back in the tests.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends gtkwave

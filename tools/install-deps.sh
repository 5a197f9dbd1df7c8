#!/bin/sh
# Installs what QEB Programmer needs to build, test and run on Debian 12.
set -e
SUDO=""
[ "$(id -u)" = 0 ] || SUDO=sudo
$SUDO apt-get update
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends \
    cmake make g++ pkg-config \
    qt6-base-dev qt6-serialport-dev libqt6svg6 libgl-dev \
    libgtest-dev libgmock-dev libbenchmark-dev \
    fonts-dejavu-core
# GTKWave's vcd2fst and fst2vcd read the simulator's VCD files back in the tests.
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y --no-install-recommends gtkwave

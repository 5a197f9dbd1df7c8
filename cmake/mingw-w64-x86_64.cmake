# Cross-compiles for 64-bit Windows with Debian's MinGW-w64 (g++-mingw-w64-x86-64-posix: Qt
# needs the POSIX thread model). Debian has no Qt for Windows, so point CMAKE_PREFIX_PATH at
# one (the mingw_64 folder of Qt's installer, or MSYS2's ucrt64 or mingw64 folder) and
# QT_HOST_PATH at a Qt of the same version for this machine, whose moc and rcc run here:
#   cmake -S . -B build-windows --toolchain cmake/mingw-w64-x86_64.cmake \
#         -DCMAKE_PREFIX_PATH=/path/to/Qt/6.x.y/mingw_64 -DQT_HOST_PATH=/path/to/Qt/6.x.y/gcc_64 \
#         -DCMAKE_BUILD_TYPE=Release -DQEB_BUILD_TESTS=OFF -DQEB_BUILD_BENCH=OFF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)

set(qeb_mingw x86_64-w64-mingw32)
set(CMAKE_C_COMPILER ${qeb_mingw}-gcc-posix)
set(CMAKE_CXX_COMPILER ${qeb_mingw}-g++-posix)
set(CMAKE_RC_COMPILER ${qeb_mingw}-windres)

# Libraries, headers and CMake packages come from the Windows side only, programs (lrelease,
# the host Qt's tools) from this machine. The Qt in CMAKE_PREFIX_PATH is a root of its own.
list(APPEND CMAKE_FIND_ROOT_PATH /usr/${qeb_mingw} ${CMAKE_PREFIX_PATH})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

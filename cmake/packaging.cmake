# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` puts in
# place, under /usr, with the library dependencies dpkg-shlibdeps finds in the programs.
set(CPACK_PACKAGE_NAME qeb-programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QEB Programmer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Write, simulate and transfer programs for the QEB controller")
set(CPACK_PACKAGE_DESCRIPTION
    "QEB Programmer writes, simulates and transfers programs for the QEB controller, a small
4-bit machine programmed with two push buttons. The desktop program composes a program line
by line from a command table, runs it on a simulated controller and presses the controller's
buttons through the control lines of a serial port. The command-line tool qeb checks, lists,
simulates and transfers programs without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

set(QEB_MAINTAINER "QEB Programmer developers" CACHE STRING "Maintainer of the Debian package")
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QEB_HOMEPAGE}")
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linker dependency names them: the SVG icon engine draws every
# icon, and the platform plugins open the windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
# Qt's own texts (Yes, No, the file dialogs) in the desktop's language; without them those stay
# English while the program's own are translated.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# No maintainer scripts: Debian's MIME, desktop and icon caches follow /usr/share through
# their own triggers.

include(CPack)

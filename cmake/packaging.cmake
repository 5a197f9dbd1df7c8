# The Debian package: `cpack -G DEB` in a build folder packs what `cmake --install` puts in
# place, under /usr, with the library dependencies dpkg-shlibdeps finds in the programs.
set(CPACK_PACKAGE_NAME qeb-programmer)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "QEB Programmer")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY
    "Write, simulate and transfer programs for the QEB controller")
# Lines of at most 80 characters: dpkg shows them as they are.
set(CPACK_PACKAGE_DESCRIPTION
    "QEB Programmer writes, simulates and transfers programs for the QEB
controller, a small 4-bit machine programmed with two push buttons. The
desktop program composes a program line by line from a command table, runs
it on a simulated controller and presses the controller's buttons through the
control lines of a serial port. The command-line tool qeb checks, lists,
simulates and transfers programs without a window.")
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)

# Debian wants a name and a mail address; whoever builds a package for others sets theirs.
set(qeb_default_maintainer "QEB Programmer developers <qeb-programmer@maintainer.invalid>")
set(QEB_MAINTAINER "${qeb_default_maintainer}" CACHE STRING
    "Maintainer of the Debian package: Name <address>")
# Build folders configured while the default had no address still hold it in their cache.
if(QEB_MAINTAINER STREQUAL "QEB Programmer developers")
    set_property(CACHE QEB_MAINTAINER PROPERTY VALUE "${qeb_default_maintainer}")
endif()
if(NOT QEB_MAINTAINER MATCHES "^[^<>\n]*[^ <>\n] <[^<>@ \n]+@[^<>@ \n]+\\.[^<>@ \n]+>$")
    message(FATAL_ERROR "QEB_MAINTAINER must read 'Name <address>', not '${QEB_MAINTAINER}'")
endif()
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QEB_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION electronics)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
if(QEB_HOMEPAGE)
    set(CPACK_DEBIAN_PACKAGE_HOMEPAGE "${QEB_HOMEPAGE}")
endif()
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
# Loaded at run time, so no linker dependency names them: the SVG icon engine draws the
# desktop theme's icons the style hands out, and the platform plugins open the windows.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt6svg6, qt6-qpa-plugins")
# Qt's own texts (Yes, No, the file dialogs) in the desktop's language; without them those stay
# English while the program's own are translated.
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qt6-translations-l10n")
# No maintainer scripts: Debian's MIME, desktop and icon caches follow /usr/share through
# their own triggers.

# The licence and the changes in Debian's machine-readable forms, in the package's doc
# folder, where every install puts them. The version has no Debian revision, so Debian
# counts the package as native: its changelog is changelog.gz.
if(UNIX AND NOT APPLE)
    # The changelog dates the release in RFC 5322 form, which needs the day of the week.
    string(REGEX MATCH "^([0-9][0-9][0-9][0-9])-([0-9][0-9])-([0-9][0-9])$" date
           "${QEB_RELEASE_DATE}")
    if(NOT date)
        message(FATAL_ERROR "QEB_RELEASE_DATE must read YYYY-MM-DD")
    endif()
    math(EXPR year "${CMAKE_MATCH_1}")
    math(EXPR month "${CMAKE_MATCH_2}")
    math(EXPR day "${CMAKE_MATCH_3}")
    # Sakamoto's rule: 0 is Sunday.
    set(offsets 0 3 2 5 0 3 5 1 4 6 2 4)
    math(EXPR index "${month} - 1")
    list(GET offsets ${index} offset)
    set(y ${year})
    if(month LESS 3)
        math(EXPR y "${y} - 1")
    endif()
    math(EXPR weekday "(${y} + ${y} / 4 - ${y} / 100 + ${y} / 400 + ${offset} + ${day}) % 7")
    set(weekdays Sun Mon Tue Wed Thu Fri Sat)
    set(months Jan Feb Mar Apr May Jun Jul Aug Sep Oct Nov Dec)
    list(GET weekdays ${weekday} weekday_name)
    list(GET months ${index} month_name)
    set(qeb_changelog_date
        "${weekday_name}, ${day} ${month_name} ${year} 12:00:00 +0000")

    set(qeb_debian_dir ${PROJECT_BINARY_DIR}/debian)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/debian/changelog.in ${qeb_debian_dir}/changelog
                   @ONLY)
    add_custom_command(OUTPUT ${qeb_debian_dir}/changelog.gz
        COMMAND ${QEB_GZIP} -9 -n -k -f ${qeb_debian_dir}/changelog
        DEPENDS ${qeb_debian_dir}/changelog
        COMMENT "Compressing the Debian changelog")
    add_custom_target(qeb_debian_files ALL DEPENDS ${qeb_debian_dir}/changelog.gz)
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/copyright ${qeb_debian_dir}/changelog.gz
            DESTINATION ${CMAKE_INSTALL_DOCDIR})
    # What lintian is told about a tag it cannot get right for this package.
    install(FILES ${CMAKE_CURRENT_LIST_DIR}/debian/lintian-overrides RENAME qeb-programmer
            DESTINATION ${CMAKE_INSTALL_DATADIR}/lintian/overrides)
endif()

include(CPack)

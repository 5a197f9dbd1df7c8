# What Windows shows of the programs: the icon in Explorer, the task bar and the Start menu,
# drawn from the Linux icon's SVG and packed into one .ico, and the version in the files'
# properties. tools/build-windows.sh builds the installer (installer.nsi) from the result.
# Included by app/CMakeLists.txt: the steps that make the icon must live in the programs' folder.
enable_language(RC)
# icoutils' icotool packs the icon; a build on Windows itself may lack it, and its programs then
# show Windows' default icon.
find_program(QEB_ICOTOOL icotool)

set(qeb_ico "")
set(qeb_rc_icon "")
if(QEB_ICOTOOL)
    set(qeb_ico_pngs)
    foreach(size 16 24 32 48 64 256)
        set(png ${CMAKE_CURRENT_BINARY_DIR}/windows/ico/icon-${size}.png)
        qeb_svg_to_png(${PROJECT_SOURCE_DIR}/app/desktop/icon.svg ${png} ${size})
        list(APPEND qeb_ico_pngs ${png})
    endforeach()
    set(qeb_ico ${CMAKE_CURRENT_BINARY_DIR}/windows/qeb.ico)
    # The largest picture stays PNG inside the .ico, as Windows expects of 256 px.
    list(POP_BACK qeb_ico_pngs qeb_ico_large)
    add_custom_command(OUTPUT ${qeb_ico}
        COMMAND ${QEB_ICOTOOL} --create --output=${qeb_ico} ${qeb_ico_pngs}
                --raw=${qeb_ico_large}
        DEPENDS ${qeb_ico_pngs} ${qeb_ico_large}
        COMMENT "Packing the Windows icon")
    set(qeb_rc_icon "1 ICON \"${qeb_ico}\"")
else()
    message(STATUS "icotool not found: the Windows programs get no icon of their own")
endif()

string(REPLACE "." "," qeb_version_commas "${PROJECT_VERSION}.0")
foreach(program qeb qeb-programmer)
    set(qeb_rc_program ${program})
    set(rc ${CMAKE_CURRENT_BINARY_DIR}/windows/${program}.rc)
    configure_file(${CMAKE_CURRENT_LIST_DIR}/program.rc.in ${rc} @ONLY)
    if(qeb_ico)
        set_source_files_properties(${rc} PROPERTIES OBJECT_DEPENDS ${qeb_ico})
    endif()
    target_sources(${program} PRIVATE ${rc})
endforeach()

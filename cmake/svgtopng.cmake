# Raster pictures drawn from the SVG sources at build time with rsvg-convert, so no platform
# needs Qt's SVG plugins to show them.
find_program(QEB_RSVG_CONVERT rsvg-convert REQUIRED)

# Adds a build step that draws SVG as a SIZE x SIZE pixel PNG.
function(qeb_svg_to_png svg png size)
    get_filename_component(folder ${png} DIRECTORY)
    get_filename_component(shown ${png} NAME)
    add_custom_command(OUTPUT ${png}
        COMMAND ${CMAKE_COMMAND} -E make_directory ${folder}
        COMMAND ${QEB_RSVG_CONVERT} --width=${size} --height=${size} --format=png
                --output=${png} ${svg}
        DEPENDS ${svg}
        COMMENT "Drawing ${shown} at ${size} px")
endfunction()

# Compiles into TARGET a resource NAME (Q_INIT_RESOURCE(NAME)) under PREFIX that holds FILES,
# each an absolute path in the build folder, under its name relative to BASE.
function(qeb_generated_resource target name prefix base)
    set(qrc ${CMAKE_CURRENT_BINARY_DIR}/${name}.qrc)
    set(entries "")
    foreach(file IN LISTS ARGN)
        file(RELATIVE_PATH alias ${base} ${file})
        string(APPEND entries "    <file alias=\"${alias}\">${file}</file>\n")
    endforeach()
    file(CONFIGURE OUTPUT ${qrc} CONTENT
         "<!DOCTYPE RCC><RCC version=\"1.0\">\n<qresource prefix=\"${prefix}\">\n${entries}</qresource>\n</RCC>\n")
    set_source_files_properties(${qrc} PROPERTIES SKIP_AUTORCC ON)
    # rcc depends on the listed pictures; the steps that make them belong to this folder, so
    # the compiled resource is built here and only its object file goes into the target.
    qt_add_resources(compiled ${qrc} OPTIONS ${CMAKE_AUTORCC_OPTIONS})
    add_library(${target}_${name} OBJECT ${compiled})
    target_sources(${target} PRIVATE $<TARGET_OBJECTS:${target}_${name}>)
endfunction()

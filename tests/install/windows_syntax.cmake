# Compiles every source of the two programs and their libraries with the MinGW-w64 cross
# compiler against the host Qt's headers, syntax and types only, without the Qt for Windows
# that tools/build-windows.sh builds first: a POSIX call without a Windows branch, or a header
# Windows lacks, shows up here quickly.
# The flags of each source are the ones the build used (compile_commands.json), turned into
# those of a Windows build. Lists every source that fails and ends with an error if any does.
# Usage: cmake -DBUILD_DIR=... -DSOURCE_DIR=... -DCOMPILER=x86_64-w64-mingw32-g++-posix
#              -P windows_syntax.cmake
cmake_minimum_required(VERSION 3.25)

find_program(compiler_path ${COMPILER})
if(NOT compiler_path)
    message(FATAL_ERROR "${COMPILER} is not installed (sh tools/install-deps.sh --tests)")
endif()

set(targets qeb_core qeb_gui qeb qeb-programmer)
# What Qt's own Windows builds define (its windows-g++ mkspec and CMake files).
set(windows_flags -DUNICODE -D_UNICODE -DWIN32 -DWIN64 -DMINGW_HAS_SECURE_API=1
    -D_ENABLE_EXTENDED_ALIGNED_STORAGE)

file(READ ${BUILD_DIR}/compile_commands.json json)
string(JSON count LENGTH "${json}")
math(EXPR last "${count} - 1")
set(checked 0)
set(failed)
foreach(target IN LISTS targets)
    set(sources_of_${target} 0)
endforeach()

foreach(i RANGE ${last})
    string(JSON file GET "${json}" ${i} file)
    string(JSON command GET "${json}" ${i} command)
    # Generated sources (moc, resources) are left out: they are not ours to keep portable.
    cmake_path(IS_PREFIX BUILD_DIR "${file}" generated)
    cmake_path(IS_PREFIX SOURCE_DIR "${file}" ours)
    if(generated OR NOT ours)
        continue()
    endif()
    # The object file's folder names the target.
    separate_arguments(words UNIX_COMMAND "${command}")
    list(POP_FRONT words)
    list(FIND words "-o" at)
    math(EXPR at "${at} + 1")
    list(GET words ${at} output)
    set(target "")
    foreach(candidate IN LISTS targets)
        if(output MATCHES "(^|/)CMakeFiles/${candidate}\\.dir/")
            set(target ${candidate})
        endif()
    endforeach()
    if(NOT target)
        continue()
    endif()
    math(EXPR sources_of_${target} "${sources_of_${target}} + 1")

    # Keep the language standard, defines and include folders; drop what only the native
    # build means (output, position-independent code, sanitizers, debug information).
    set(args)
    set(next "")
    foreach(word IN LISTS words)
        if(next STREQUAL "keep")
            list(APPEND args "${word}")
            set(next "")
        elseif(next STREQUAL "drop")
            set(next "")
        elseif(word MATCHES "^-(o|c)$")
            set(next drop)
        elseif(word MATCHES "^-(D|I|isystem)$")
            list(APPEND args "${word}")
            set(next keep)
        elseif(word MATCHES "^-DQEB_HAVE_LIBUDEV")
            # Found by the Linux configure only: a Windows build has no libudev.
        elseif(word MATCHES "^-(D|I|isystem|std=|W)")
            list(APPEND args "${word}")
        endif()
    endforeach()

    string(REPLACE "${SOURCE_DIR}/" "" shown "${file}")
    execute_process(COMMAND ${compiler_path} -fsyntax-only ${windows_flags} ${args} "${file}"
                    RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE err)
    math(EXPR checked "${checked} + 1")
    if(status EQUAL 0)
        message("ok      ${shown}")
    else()
        message("FAILED  ${shown}\n${err}")
        list(APPEND failed "${shown}")
    endif()
endforeach()

foreach(target IN LISTS targets)
    if(sources_of_${target} EQUAL 0)
        message(FATAL_ERROR "compile_commands.json names no source of ${target}")
    endif()
endforeach()
list(LENGTH failed failures)
if(failures GREATER 0)
    list(JOIN failed "\n  " listed)
    message(FATAL_ERROR
        "${failures} of ${checked} sources do not compile for Windows:\n  ${listed}")
endif()
message("all ${checked} sources compile for Windows")

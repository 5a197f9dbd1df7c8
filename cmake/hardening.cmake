# Debian's hardening flags, as dpkg-buildflags gives them, for every optimised build that is not
# sanitized (the Release build of the README, the package, the benchmarks): checked buffer
# functions, stack protection, format-string checks, and relocations read-only and bound at
# start. The sanitizers bring checks of their own and do not go with _FORTIFY_SOURCE; an
# unoptimised build gets no fortified functions, so neither asks for them.
if(QEB_SANITIZE OR NOT CMAKE_CXX_COMPILER_ID STREQUAL "GNU" OR WIN32)
    return()
endif()

set(qeb_hardened_configs "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
add_compile_definitions("$<${qeb_hardened_configs}:_FORTIFY_SOURCE=2>")
add_compile_options("$<${qeb_hardened_configs}:-fstack-protector-strong>"
                    "$<${qeb_hardened_configs}:-Wformat>"
                    "$<${qeb_hardened_configs}:-Werror=format-security>")
add_link_options("$<${qeb_hardened_configs}:LINKER:-z,relro>"
                 "$<${qeb_hardened_configs}:LINKER:-z,now>")

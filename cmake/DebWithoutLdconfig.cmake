# Run by CPack after it has built the Debian package (CPACK_POST_BUILD_SCRIPTS).
#
# CPack gives every package with a shared library under /usr/lib a postinst
# and a postrm that only call ldconfig. The program's libraries are private
# (in /usr/lib/quorlin, found through $ORIGIN), so ldconfig never looks at
# them and Debian's rules forbid the call. The package is put together again
# without those two scripts; scripts that do anything else are kept.
find_program(DPKG_DEB dpkg-deb REQUIRED)
foreach(package IN LISTS CPACK_PACKAGE_FILES)
    if(NOT package MATCHES "\\.deb$")
        continue()
    endif()
    set(tree "${CPACK_TOPLEVEL_DIRECTORY}/without-ldconfig")
    file(REMOVE_RECURSE "${tree}")
    execute_process(COMMAND ${DPKG_DEB} -R "${package}" "${tree}" RESULT_VARIABLE result)
    if(NOT result EQUAL 0)
        message(FATAL_ERROR "dpkg-deb could not unpack ${package}")
    endif()
    set(changed FALSE)
    foreach(script postinst postrm)
        set(path "${tree}/DEBIAN/${script}")
        if(EXISTS "${path}")
            file(READ "${path}" text)
            string(REGEX REPLACE "#![^\n]*\n|set -e|if \\[ \"\\$1\" = \"[a-z]+\" \\]; then|ldconfig|fi|[ \t\r\n]" "" rest "${text}")
            if(rest STREQUAL "")
                file(REMOVE "${path}")
                set(changed TRUE)
            endif()
        endif()
    endforeach()
    if(changed)
        execute_process(COMMAND ${DPKG_DEB} --root-owner-group -b "${tree}" "${package}" RESULT_VARIABLE result
                        OUTPUT_QUIET)
        if(NOT result EQUAL 0)
            message(FATAL_ERROR "dpkg-deb could not rebuild ${package}")
        endif()
    endif()
    file(REMOVE_RECURSE "${tree}")
endforeach()

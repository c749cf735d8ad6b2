# Standard installed layout:
#   bin/quorlin                      launcher that starts the program in its working folder
#   lib/quorlin/                     the program, its core library and the board library
#   share/quorlin/                   the working folder (databases, images, docs, videos, plugins)
#   share/applications, share/metainfo, share/icons  desktop integration
# The launcher finds both folders relative to its own location: the prefix
# given at install time ("cmake --install --prefix", CPack's /usr) is not
# known when this is configured.
file(RELATIVE_PATH QUORLIN_LIB_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR}/quorlin)
file(RELATIVE_PATH QUORLIN_SHARE_FROM_BIN ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_DATADIR}/quorlin)
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorlin.in ${CMAKE_BINARY_DIR}/packaging/quorlin @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quorlin DESTINATION ${CMAKE_INSTALL_BINDIR})
# The command line's launcher: quorlin-cli itself finds the working folder.
configure_file(${CMAKE_SOURCE_DIR}/packaging/quorlin-cli.in ${CMAKE_BINARY_DIR}/packaging/quorlin-cli @ONLY)
install(PROGRAMS ${CMAKE_BINARY_DIR}/packaging/quorlin-cli DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${QUORLIN_WORKDIR}/db_zr2200.sqlite ${QUORLIN_WORKDIR}/db_zr2202.sqlite
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorlin)
install(DIRECTORY ${QUORLIN_WORKDIR}/images ${QUORLIN_WORKDIR}/docs ${QUORLIN_WORKDIR}/videos
                  ${QUORLIN_WORKDIR}/plugins
        DESTINATION ${CMAKE_INSTALL_DATADIR}/quorlin)
if(EXISTS ${CMAKE_SOURCE_DIR}/translations)
    install(DIRECTORY ${QUORLIN_WORKDIR}/translations DESTINATION ${CMAKE_INSTALL_DATADIR}/quorlin OPTIONAL)
endif()

install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.quorlin.Quorlin.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/org.quorlin.Quorlin.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${CMAKE_SOURCE_DIR}/data/icons/icon/qv-logo.svg
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps RENAME quorlin.svg)
install(FILES ${CMAKE_BINARY_DIR}/icons/icon/qv-logo.png
        DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/64x64/apps RENAME quorlin.png)

# The manual page and the package's changelog, compressed as Debian wants
# them (best compression, no time stamp), and the copyright file.
find_program(GZIP_EXECUTABLE gzip REQUIRED)
set(QUORLIN_MAN_PAGES)
foreach(page quorlin quorlin-cli)
    configure_file(${CMAKE_SOURCE_DIR}/packaging/${page}.1.in ${CMAKE_BINARY_DIR}/packaging/${page}.1 @ONLY)
    add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz
        COMMAND ${GZIP_EXECUTABLE} -9nf -k ${CMAKE_BINARY_DIR}/packaging/${page}.1
        DEPENDS ${CMAKE_BINARY_DIR}/packaging/${page}.1)
    list(APPEND QUORLIN_MAN_PAGES ${CMAKE_BINARY_DIR}/packaging/${page}.1.gz)
endforeach()
add_custom_command(OUTPUT ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    COMMAND ${GZIP_EXECUTABLE} -9n -c ${CMAKE_SOURCE_DIR}/packaging/changelog > ${CMAKE_BINARY_DIR}/packaging/changelog.gz
    DEPENDS ${CMAKE_SOURCE_DIR}/packaging/changelog)
add_custom_target(quorlin_package_docs ALL DEPENDS ${QUORLIN_MAN_PAGES} ${CMAKE_BINARY_DIR}/packaging/changelog.gz)
install(FILES ${QUORLIN_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)
install(FILES ${CMAKE_SOURCE_DIR}/packaging/copyright ${CMAKE_BINARY_DIR}/packaging/changelog.gz
        DESTINATION ${CMAKE_INSTALL_DATADIR}/doc/quorlin)

# Debian package.
set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME quorlin)
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_VENDOR "Quorlin developers")
set(CPACK_PACKAGE_CONTACT "Quorlin developers <developers@quorlin.example.org>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Evaluation program for the ZR2200 sensor front end")
set(CPACK_DEBIAN_PACKAGE_DESCRIPTION "Quorlin connects to the ZR2200 (and ZR2202) evaluation board, reads and
writes the chip's registers through a register map and a clickable block
diagram, configures the chip for the connected electrochemical sensor and
runs measurements plotted live with their noise statistics. quorlin-cli
does the same from a terminal or a script: register reads and writes, sensor
configuration, measurements and sweeps.
.
Without hardware it runs on a built-in simulated board.")
set(CPACK_STRIP_FILES ON)
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_SECTION science)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${QUORLIN_WORKDIR})
# Plug-ins are loaded at run time, so the library scan cannot see them.
set(CPACK_DEBIAN_PACKAGE_DEPENDS "libqt5sql5-sqlite, libqt5svg5, phonon4qt5-backend-vlc | phonon4qt5-backend-gstreamer")
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "qttranslations5-l10n")
set(CPACK_POST_BUILD_SCRIPTS ${CMAKE_SOURCE_DIR}/cmake/DebWithoutLdconfig.cmake)
include(CPack)

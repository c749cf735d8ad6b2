# Translations: `cmake --build . --target quorlin_lupdate` refreshes the .ts
# files from the sources (lupdate) and from the texts of the device databases
# and pictures that the program shows (tools/devicetexts collects them into
# translations/devicetexts.cpp of the build folder, which lupdate reads with
# the sources); every build compiles them (lrelease) into the working folder's
# translations/ folder, where the program looks for the user's locale.
set(QUORLIN_DEVICE_TEXTS ${CMAKE_BINARY_DIR}/translations/devicetexts.cpp)
set(device_text_sources)
set(device_text_inputs)
foreach(device zr2200 zr2202)
    list(APPEND device_text_sources ${CMAKE_SOURCE_DIR}/data/db/${device}.sql)
    list(APPEND device_text_inputs ${QUORLIN_WORKDIR}/db_${device}.sqlite)
endforeach()
file(GLOB device_pictures CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/data/images/*.svg)
add_custom_command(OUTPUT ${QUORLIN_DEVICE_TEXTS}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${CMAKE_BINARY_DIR}/translations
    COMMAND devicetexts ${QUORLIN_DEVICE_TEXTS} ${device_text_inputs} ${device_pictures}
    DEPENDS ${device_text_sources} ${device_pictures} devicetexts
    COMMENT "Collecting the texts of the device databases and pictures"
    VERBATIM)
# The databases are built by quorlin_workdir; depending on their SQL text
# keeps their rule in that one target.
add_custom_target(quorlin_devicetexts ALL DEPENDS ${QUORLIN_DEVICE_TEXTS})
add_dependencies(quorlin_devicetexts quorlin_workdir)

file(GLOB QUORLIN_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
if(QUORLIN_TS_FILES)
    add_custom_target(quorlin_lupdate
        COMMAND Qt5::lupdate -locations none -no-obsolete ${CMAKE_SOURCE_DIR}/src ${QUORLIN_DEVICE_TEXTS}
                -ts ${QUORLIN_TS_FILES}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Updating translations from the sources and the device texts"
        VERBATIM)
    add_dependencies(quorlin_lupdate quorlin_devicetexts)
    set_source_files_properties(${QUORLIN_TS_FILES} PROPERTIES OUTPUT_LOCATION ${QUORLIN_WORKDIR}/translations)
    qt5_add_translation(QUORLIN_QM_FILES ${QUORLIN_TS_FILES})
    add_custom_target(quorlin_translations ALL DEPENDS ${QUORLIN_QM_FILES})
endif()

# Translations: `cmake --build . --target quorlin_lupdate` refreshes the .ts
# files from the sources (lupdate); every build compiles them (lrelease) into
# the working folder's translations/ folder, where the program looks for the
# user's locale.
file(GLOB QUORLIN_TS_FILES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/translations/*.ts)
if(QUORLIN_TS_FILES)
    add_custom_target(quorlin_lupdate
        COMMAND Qt5::lupdate -locations none -no-obsolete ${CMAKE_SOURCE_DIR}/src -ts ${QUORLIN_TS_FILES}
        WORKING_DIRECTORY ${CMAKE_SOURCE_DIR}
        COMMENT "Updating translations from the sources"
        VERBATIM)
    set_source_files_properties(${QUORLIN_TS_FILES} PROPERTIES OUTPUT_LOCATION ${QUORLIN_WORKDIR}/translations)
    qt5_add_translation(QUORLIN_QM_FILES ${QUORLIN_TS_FILES})
    add_custom_target(quorlin_translations ALL DEPENDS ${QUORLIN_QM_FILES})
endif()

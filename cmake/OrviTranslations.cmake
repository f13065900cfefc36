# Translations of the program's texts. The sources (.ts) live in Source/ovLanguages and are
# kept in git; lrelease turns them into .qm files during the build, into a "lang" folder beside
# the programs, which is where the ribbon container loads them from at run time (and where an
# installation puts them too).
#
#   orvi_lupdate    refreshes the .ts files from every tr() of Source/ (run by hand after new texts;
#                   scripts/update-translations.sh does the same and lists what is left to translate)

set(ORVI_TS_DIR ${PROJECT_SOURCE_DIR}/Source/ovLanguages)
set(ORVI_TS_FILES
    ${ORVI_TS_DIR}/orvi_ko.ts
    ${ORVI_TS_DIR}/orvi_zh.ts
    ${ORVI_TS_DIR}/orvi_ja.ts)
set(ORVI_LANG_DIR ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/lang)
file(MAKE_DIRECTORY ${ORVI_LANG_DIR})
set_source_files_properties(${ORVI_TS_FILES} PROPERTIES OUTPUT_LOCATION ${ORVI_LANG_DIR})
qt5_add_translation(ORVI_QM_FILES ${ORVI_TS_FILES})
add_custom_target(orvi_translations ALL DEPENDS ${ORVI_QM_FILES})
# Whatever links the system library (the programs, the tests) finds the translations built.
add_dependencies(orvi_workstation orvi_translations)
install(FILES ${ORVI_QM_FILES} DESTINATION bin/lang)

option(ORVI_DEV_TRANSLATIONS "Also look for .qm files in Source/ovLanguages (lrelease run by hand)" OFF)
if(ORVI_DEV_TRANSLATIONS)
    target_compile_definitions(orvi_workstation PRIVATE ORVI_DEV_LANG_DIR="${ORVI_TS_DIR}")
endif()

add_custom_target(orvi_lupdate
    COMMAND Qt5::lupdate -locations none -no-obsolete -extensions cpp,h ${PROJECT_SOURCE_DIR}/Source
            -ts ${ORVI_TS_FILES}
    WORKING_DIRECTORY ${PROJECT_SOURCE_DIR}
    COMMENT "Refreshing the translation sources"
    VERBATIM)

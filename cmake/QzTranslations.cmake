# Translations. The texts the windows show and the core's messages go
# through tr() (QCoreApplication::translate where there is no QObject);
# lupdate gathers them into the template translations/quarnzorvel.ts:
#   cmake --build --preset default --target translations_template
# A translation is translations/quarnzorvel_<language>.ts, the template with
# its texts translated (Qt Linguist); the build makes
# bin/translations/quarnzorvel_<language>.qm of each, installed beside the
# help page, where the program looks for the desktop's language. None ships
# yet. lupdate and lrelease come with Qt's tools (Debian: qt6-l10n-tools).
find_program(QZ_LUPDATE NAMES lupdate lupdate-qt6 HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})
find_program(QZ_LRELEASE NAMES lrelease lrelease-qt6 HINTS ${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS})

set(QZ_TRANSLATIONS_DIR ${PROJECT_SOURCE_DIR}/translations)
# The windows and the core; the command-line tool and the simulator print
# for scripts and logs and load no translation. No line numbers, so the
# template changes only when a text does.
set(QZ_LUPDATE_ARGS -I ${PROJECT_SOURCE_DIR}/src -recursive ${PROJECT_SOURCE_DIR}/src/core
                    ${PROJECT_SOURCE_DIR}/src/render ${PROJECT_SOURCE_DIR}/src/ui -extensions cpp,h -locations none -no-obsolete -source-language en)

if(QZ_LUPDATE)
    add_custom_target(translations_template
        COMMAND ${QZ_LUPDATE} ${QZ_LUPDATE_ARGS} -ts ${QZ_TRANSLATIONS_DIR}/quarnzorvel.ts
        COMMENT "The translation template from the sources"
        VERBATIM)
endif()

file(GLOB QZ_TRANSLATIONS CONFIGURE_DEPENDS ${QZ_TRANSLATIONS_DIR}/quarnzorvel_*.ts)
if(QZ_TRANSLATIONS)
    if(NOT QZ_LRELEASE)
        message(FATAL_ERROR "lrelease (Debian package qt6-l10n-tools) makes the translations; tools/install-deps.sh")
    endif()
    set(QZ_TRANSLATION_FILES)
    foreach(ts ${QZ_TRANSLATIONS})
        get_filename_component(name ${ts} NAME_WE)
        set(qm ${CMAKE_RUNTIME_OUTPUT_DIRECTORY}/translations/${name}.qm)
        add_custom_command(OUTPUT ${qm} COMMAND ${QZ_LRELEASE} -silent ${ts} -qm ${qm} DEPENDS ${ts}
                           COMMENT "Translation ${name}" VERBATIM)
        list(APPEND QZ_TRANSLATION_FILES ${qm})
    endforeach()
    add_custom_target(qz_translations ALL DEPENDS ${QZ_TRANSLATION_FILES})
    install(FILES ${QZ_TRANSLATION_FILES} DESTINATION ${QZ_INSTALL_DATA_DIR}/translations)
endif()

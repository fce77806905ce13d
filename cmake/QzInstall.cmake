# The install rules, the man pages made for them and the layout check.
# Included after the sources (the folders are set by QzInstallDirs.cmake
# before them). The Debian package is built from debian/ (make package).

set(QZ_APP_ID "org.quarnzorvel.QuarnZorvel")
set(QZ_DATA ${PROJECT_SOURCE_DIR}/data)
set(QZ_MADE ${PROJECT_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${QZ_MADE})

# ---- programs and data --------------------------------------------------------
# Windows keeps a program's help page and settings beside it (the layout
# ProgramPlaces calls portable); there is nothing else to install there.
if(WIN32)
    foreach(program quarnzorvel zorvel zorvel-plot)
        if(TARGET ${program})
            install(TARGETS ${program} RUNTIME DESTINATION .)
        endif()
    endforeach()
    install(FILES ${QZ_DATA}/Help.html ${QZ_DATA}/QuarnController.INI DESTINATION .)
    return()
endif()
# macOS: the desktop program is a bundle with its data inside
# (QzPlatformResources.cmake); the command-line programs go to bin/.
foreach(program quarnzorvel zorvel zorvel-plot zorvel-sim)
    if(TARGET ${program})
        install(TARGETS ${program} BUNDLE DESTINATION . RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES ${QZ_DATA}/Help.html DESTINATION ${QZ_INSTALL_DATA_DIR})
# The shipped settings become the system-wide file an administrator edits
# for every user (a conffile: kept across upgrades).
install(FILES ${QZ_DATA}/QuarnController.INI DESTINATION ${QZ_SYSTEM_CONFIG_DIR})
if(NOT APPLE)
    install(FILES ${QZ_DATA}/${QZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
    install(FILES ${QZ_DATA}/${QZ_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
    install(FILES ${QZ_DATA}/${QZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
endif()
install(FILES ${QZ_DATA}/completion/zorvel.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorvel)

# The programs made at build time run under the sanitizers in the `asan`
# build; leak reports at exit are not ours to fail on here.
set(QZ_RUN_BUILT ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen)

# ---- udev rules: the bootloader and the boards of the shipped settings ---------
# A plain file: nothing built is run to make it (the InstallLayout test
# checks that it grants what `zorvel udev-rules` prints for the shipped
# settings).
if(CMAKE_SYSTEM_NAME STREQUAL "Linux")
    install(FILES ${PROJECT_SOURCE_DIR}/packaging/70-zorvel.rules DESTINATION ${QZ_UDEV_RULES_DIR})
endif()

# ---- man pages ---------------------------------------------------------------
# quarnzorvel's and zorvel's are written by hand (a section per command of
# zorvel, held to its help by a test); zorvel-sim's follows its --help, with
# the sections in data/man.
configure_file(${QZ_DATA}/man/quarnzorvel.1.in ${QZ_MADE}/quarnzorvel.1 @ONLY)
configure_file(${QZ_DATA}/man/zorvel.1.in ${QZ_MADE}/zorvel.1 @ONLY)
configure_file(${QZ_DATA}/man/zorvel-plot.1.in ${QZ_MADE}/zorvel-plot.1 @ONLY)
set(QZ_MAN_PAGES ${QZ_MADE}/quarnzorvel.1 ${QZ_MADE}/zorvel.1 ${QZ_MADE}/zorvel-plot.1)
find_program(QZ_HELP2MAN help2man)
if(QZ_HELP2MAN)
    foreach(program zorvel-sim)
        if(NOT TARGET ${program})
            continue()
        endif()
        add_custom_command(
            OUTPUT ${QZ_MADE}/${program}.1
            COMMAND ${QZ_RUN_BUILT} ${QZ_HELP2MAN} --no-info --no-discard-stderr --section=1
                    --include=${QZ_DATA}/man/${program}.h2m --output=${QZ_MADE}/${program}.1 $<TARGET_FILE:${program}>
            DEPENDS ${program} ${QZ_DATA}/man/${program}.h2m
            COMMENT "Man page of ${program}"
            VERBATIM)
        list(APPEND QZ_MAN_PAGES ${QZ_MADE}/${program}.1)
    endforeach()
else()
    message(WARNING "help2man not found (tools/install-deps.sh installs it): no man page for zorvel-sim")
endif()
add_custom_target(qz_man_pages ALL DEPENDS ${QZ_MAN_PAGES})
install(FILES ${QZ_MAN_PAGES} DESTINATION ${CMAKE_INSTALL_MANDIR}/man1)

# ---- the layout check (part of the test suite) ---------------------------------
if(QZ_BUILD_TESTS)
    add_test(NAME InstallLayout
             COMMAND ${PROJECT_SOURCE_DIR}/packaging/check-install-layout.sh ${PROJECT_BINARY_DIR}
                     ${PROJECT_BINARY_DIR}/install-check ${CMAKE_INSTALL_PREFIX} ${CMAKE_INSTALL_FULL_SYSCONFDIR})
    set_tests_properties(InstallLayout PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

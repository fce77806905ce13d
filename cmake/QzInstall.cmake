# The install rules, the files made for them (man pages, udev rules), the
# layout check and the Debian package. Included after the sources (the
# folders are set by QzInstallDirs.cmake before them).

set(QZ_APP_ID "org.quarnzorvel.QuarnZorvel")
set(QZ_DATA ${PROJECT_SOURCE_DIR}/data)
set(QZ_MADE ${PROJECT_BINARY_DIR}/install-files)
file(MAKE_DIRECTORY ${QZ_MADE})

# ---- programs and data --------------------------------------------------------
foreach(program quarnzorvel zorvel zorvel-sim)
    if(TARGET ${program})
        install(TARGETS ${program} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})
    endif()
endforeach()
install(FILES ${QZ_DATA}/Help.html ${QZ_DATA}/QuarnController.INI DESTINATION ${QZ_INSTALL_DATA_DIR})
install(FILES ${QZ_DATA}/${QZ_APP_ID}.desktop DESTINATION ${CMAKE_INSTALL_DATADIR}/applications)
install(FILES ${QZ_DATA}/${QZ_APP_ID}.svg DESTINATION ${CMAKE_INSTALL_DATADIR}/icons/hicolor/scalable/apps)
install(FILES ${QZ_DATA}/${QZ_APP_ID}.metainfo.xml DESTINATION ${CMAKE_INSTALL_DATADIR}/metainfo)
install(FILES ${QZ_DATA}/completion/zorvel.bash DESTINATION ${CMAKE_INSTALL_DATADIR}/bash-completion/completions
        RENAME zorvel)

# The programs made at build time run under the sanitizers in the `asan`
# build; leak reports at exit are not ours to fail on here.
set(QZ_RUN_BUILT ${CMAKE_COMMAND} -E env ASAN_OPTIONS=detect_leaks=0 QT_QPA_PLATFORM=offscreen)

# ---- udev rules: the bootloader and the boards of the shipped settings ---------
if(TARGET zorvel)
    add_custom_command(
        OUTPUT ${QZ_MADE}/70-zorvel.rules
        COMMAND ${QZ_RUN_BUILT} $<TARGET_FILE:zorvel> udev-rules --settings QuarnController.INI
                --out ${QZ_MADE}/70-zorvel.rules
        WORKING_DIRECTORY ${QZ_DATA}
        DEPENDS zorvel ${QZ_DATA}/QuarnController.INI
        COMMENT "udev rules from the shipped settings"
        VERBATIM)
    add_custom_target(qz_udev_rules ALL DEPENDS ${QZ_MADE}/70-zorvel.rules)
    install(FILES ${QZ_MADE}/70-zorvel.rules DESTINATION ${QZ_UDEV_RULES_DIR})
endif()

# ---- man pages ---------------------------------------------------------------
# quarnzorvel's and zorvel's are written by hand (a section per command of
# zorvel, held to its help by a test); zorvel-sim's follows its --help, with
# the sections in data/man.
configure_file(${QZ_DATA}/man/quarnzorvel.1.in ${QZ_MADE}/quarnzorvel.1 @ONLY)
configure_file(${QZ_DATA}/man/zorvel.1.in ${QZ_MADE}/zorvel.1 @ONLY)
set(QZ_MAN_PAGES ${QZ_MADE}/quarnzorvel.1 ${QZ_MADE}/zorvel.1)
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
                     ${PROJECT_BINARY_DIR}/install-check)
    set_tests_properties(InstallLayout PROPERTIES TIMEOUT 120 ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endif()

# ---- Debian package (make package) -------------------------------------------------
set(CPACK_GENERATOR "DEB")
set(CPACK_PACKAGE_NAME "quarnzorvel")
set(CPACK_PACKAGE_VENDOR "QuarnZorvel developers")
set(CPACK_PACKAGE_VERSION ${PROJECT_VERSION})
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "Control, script and upgrade the Zorvel controller boards")
set(CPACK_PACKAGE_CONTACT "${QZ_PACKAGE_MAINTAINER}")
set(CPACK_PACKAGING_INSTALL_PREFIX "/usr")
set(CPACK_STRIP_FILES ON)
set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
set(CPACK_DEBIAN_PACKAGE_MAINTAINER "${QZ_PACKAGE_MAINTAINER}")
set(CPACK_DEBIAN_PACKAGE_SECTION "electronics")
set(CPACK_DEBIAN_PACKAGE_PRIORITY "optional")
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(CPACK_DEBIAN_PACKAGE_RECOMMENDS "udev")
# CPack puts the summary first and indents the rest as dpkg wants it.
set(CPACK_PACKAGE_DESCRIPTION
    "QuarnZorvel is the desktop tool for the Zorvel family of controller boards
(Quarn Controller I, II and III, Glenk Controller I and II), attached by USB
or a serial port. It shows a board's identity, drives its motors and LEDs,
edits timed scripts and stores them on the board, and upgrades the firmware
through the board's USB HID bootloader.

The package also holds zorvel, the command-line tool, zorvel-sim, a board
simulator, and udev rules that let the user at the desktop open the boards.")
set(CPACK_DEBIAN_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/packaging/postinst
                                       ${PROJECT_SOURCE_DIR}/packaging/postrm)
set(CPACK_DEBIAN_PACKAGE_CONTROL_STRICT_PERMISSION TRUE)
include(CPack)

# The install folders (GNUInstallDirs) and what the program must know of
# them. Included before the sources; cmake/QzInstall.cmake has the rules.
include(GNUInstallDirs)
set(QZ_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/quarnzorvel" CACHE STRING
    "The help page, under the prefix")
# Relative to the prefix, so a staged or extracted tree works too. Debian
# (merged /usr) reads /usr/lib/udev/rules.d.
set(QZ_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "udev rules, under the prefix")
set(QZ_PACKAGE_MAINTAINER "QuarnZorvel developers <maintainers@quarnzorvel.invalid>" CACHE STRING
    "Maintainer named in the Debian package")

# The system-wide settings (a conffile of the package): /etc/xdg/QuarnZorvel
# under /usr, <prefix>/etc/xdg/QuarnZorvel elsewhere. A relative folder
# follows `cmake --install --prefix`; /etc (GNUInstallDirs' choice for /usr)
# is absolute and lands under DESTDIR.
set(QZ_SYSTEM_CONFIG_SUBDIR "xdg/QuarnZorvel")
if(CMAKE_INSTALL_FULL_SYSCONFDIR STREQUAL "${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_SYSCONFDIR}")
    set(QZ_SYSTEM_CONFIG_DIR "${CMAKE_INSTALL_SYSCONFDIR}/${QZ_SYSTEM_CONFIG_SUBDIR}")
else()
    set(QZ_SYSTEM_CONFIG_DIR "${CMAKE_INSTALL_FULL_SYSCONFDIR}/${QZ_SYSTEM_CONFIG_SUBDIR}")
endif()

# The program finds its data relative to itself, so the installed tree
# can be moved (a package extracted anywhere still finds its help page).
file(RELATIVE_PATH QZ_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${QZ_INSTALL_DATA_DIR}")
file(RELATIVE_PATH QZ_CONFIG_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_FULL_SYSCONFDIR}/${QZ_SYSTEM_CONFIG_SUBDIR}")
configure_file(${PROJECT_SOURCE_DIR}/src/core/common/InstallDirs.h.in
               ${PROJECT_BINARY_DIR}/src/core/generated/InstallDirs.h @ONLY)

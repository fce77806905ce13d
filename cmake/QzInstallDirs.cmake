# The install folders (GNUInstallDirs) and what the program must know of
# them. Included before the sources; cmake/QzInstall.cmake has the rules.
include(GNUInstallDirs)
set(QZ_INSTALL_DATA_DIR "${CMAKE_INSTALL_DATADIR}/quarnzorvel" CACHE STRING
    "Help page and shipped settings, under the prefix")
# Relative to the prefix, so a staged or extracted tree works too. Debian
# (merged /usr) reads /usr/lib/udev/rules.d.
set(QZ_UDEV_RULES_DIR "lib/udev/rules.d" CACHE STRING "udev rules, under the prefix")
set(QZ_PACKAGE_MAINTAINER "QuarnZorvel developers <maintainers@quarnzorvel.invalid>" CACHE STRING
    "Maintainer named in the Debian package")

# The program finds its data relative to itself, so the installed tree
# can be moved (a package extracted anywhere still finds its help page).
file(RELATIVE_PATH QZ_DATA_FROM_PROGRAM "${CMAKE_INSTALL_FULL_BINDIR}"
     "${CMAKE_INSTALL_PREFIX}/${QZ_INSTALL_DATA_DIR}")
configure_file(${PROJECT_SOURCE_DIR}/src/core/common/InstallDirs.h.in
               ${PROJECT_BINARY_DIR}/src/core/generated/InstallDirs.h @ONLY)

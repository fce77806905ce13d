# The parts without Qt, built on their own (QZ_QT_FREE_ONLY). `make check`
# cross-builds them for Windows with mingw-w64 (cmake/mingw-w64.cmake):
# Debian ships no Qt for Windows, so this is what can be built and linked
# for it here. `make check-windows` compiles everything else in syntax-only
# mode against this tree's generated headers.
include(${PROJECT_SOURCE_DIR}/cmake/QzSources.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/QzInstallDirs.cmake)
include(${PROJECT_SOURCE_DIR}/cmake/QzPlatformResources.cmake)
configure_file(${PROJECT_SOURCE_DIR}/src/core/common/BuildVersion.h.in
               ${PROJECT_BINARY_DIR}/src/core/generated/BuildVersion.h @ONLY)

# Nobody reads this build's output: a warning fails it.
add_compile_options(-Wall -Wextra -Wpedantic -Werror)

add_subdirectory(${PROJECT_SOURCE_DIR}/src/hex ${PROJECT_BINARY_DIR}/src/hex)

# A DLL holding the libraries whole: Windows resolves every symbol of a DLL
# when it is linked, so a call the platform lacks fails here. On Windows it
# also carries the desktop program's resource file (icon and version
# information), compiled by the resource compiler as that program's is.
set(QZ_QT_FREE_UNIT ${PROJECT_BINARY_DIR}/qt_free_libraries.cpp)
file(CONFIGURE OUTPUT ${QZ_QT_FREE_UNIT} CONTENT "// The libraries without Qt, linked whole.\n")
add_library(qz_qt_free SHARED ${QZ_QT_FREE_UNIT})
target_link_libraries(qz_qt_free PRIVATE "$<LINK_LIBRARY:WHOLE_ARCHIVE,qz_hex>")
if(WIN32)
    qz_windows_resource_file(rc)
    target_sources(qz_qt_free PRIVATE ${rc})
endif()

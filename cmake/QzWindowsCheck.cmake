# CTest `WindowsQtFreeBuild`: the parts without Qt cross-built for Windows
# with mingw-w64 (cmake/QzQtFree.cmake) in a tree of their own inside this
# build, configured and built by the test. `make check-windows` goes
# further (every source, syntax only, against the Qt headers).
option(QZ_CHECK_WINDOWS_BUILD "Test the Windows cross build of the parts without Qt (needs mingw-w64)" ON)
if(NOT QZ_CHECK_WINDOWS_BUILD)
    return()
endif()
set(QZ_WINDOWS_TREE ${PROJECT_BINARY_DIR}/windows-qt-free)
add_test(NAME WindowsQtFreeBuild
         COMMAND ${CMAKE_COMMAND} -DSOURCE=${PROJECT_SOURCE_DIR} -DTREE=${QZ_WINDOWS_TREE}
                 -P ${PROJECT_SOURCE_DIR}/cmake/QzWindowsBuild.cmake)
set_tests_properties(WindowsQtFreeBuild PROPERTIES TIMEOUT 600)

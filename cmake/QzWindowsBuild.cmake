# cmake -DSOURCE=... -DTREE=... -P QzWindowsBuild.cmake
# Configures (once) and builds the Windows tree of the parts without Qt;
# fails with the compiler's words.
find_program(MINGW_CXX x86_64-w64-mingw32-g++-posix)
if(NOT MINGW_CXX)
    message(FATAL_ERROR "x86_64-w64-mingw32-g++-posix is not installed (tools/install-deps.sh check installs it)")
endif()
if(NOT EXISTS ${TREE}/CMakeCache.txt)
    execute_process(COMMAND ${CMAKE_COMMAND} -S ${SOURCE} -B ${TREE} -G Ninja
                            -DCMAKE_TOOLCHAIN_FILE=${SOURCE}/cmake/mingw-w64.cmake -DQZ_QT_FREE_ONLY=ON
                            -DCMAKE_BUILD_TYPE=Debug
                    RESULT_VARIABLE configured)
    if(NOT configured EQUAL 0)
        file(REMOVE ${TREE}/CMakeCache.txt)
        message(FATAL_ERROR "Configuring the Windows build failed")
    endif()
endif()
execute_process(COMMAND ${CMAKE_COMMAND} --build ${TREE} -j 2 RESULT_VARIABLE built)
if(NOT built EQUAL 0)
    message(FATAL_ERROR "The Windows build of the parts without Qt failed")
endif()

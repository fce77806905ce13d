# qz_add_test_program(<target> [SHARDS <n>])
#
# Registers a GoogleTest program with CTest as one test, or as <n> tests that
# each run a share of its cases (GoogleTest's own sharding: case k goes to
# shard k mod n), named <target>-<i>of<n>. Starting a sanitized Qt program
# costs far more than most of its cases, so one CTest test per case took
# three times as long as the programs themselves. Many cases wait for a
# bounded reply that never comes, so the test presets run six shards at a
# time on two cores: one shard's waiting is another's computing.
# With --gtest_brief only failing cases print their output.
#
# Run a part of the suite with the usual GoogleTest variable, e.g.
#   GTEST_FILTER='ScriptDocument*' ctest --preset asan -R qz_core_tests
# or the program itself: build-asan/bin/qz_core_tests --gtest_filter=...
#
# -DQZ_TESTS_PER_CASE=ON registers one CTest test per case instead
# (gtest_discover_tests), for tools that want to list the cases.
option(QZ_TESTS_PER_CASE "One CTest test per GoogleTest case" OFF)

# Offscreen windows are still painted; the plain Windows style paints them
# with a tenth less work than Fusion, and no test looks at pixels.
set(QZ_TEST_ENVIRONMENT "QT_QPA_PLATFORM=offscreen" "QT_STYLE_OVERRIDE=windows")
set(QZ_TEST_TIMEOUT 300)

function(qz_add_test_program target)
    cmake_parse_arguments(ARG "" "SHARDS" "" ${ARGN})
    if(NOT ARG_SHARDS)
        set(ARG_SHARDS 1)
    endif()
    if(QZ_TESTS_PER_CASE)
        include(GoogleTest)
        gtest_discover_tests(${target} DISCOVERY_TIMEOUT 60
                             PROPERTIES ENVIRONMENT "${QZ_TEST_ENVIRONMENT}" TIMEOUT 120)
        return()
    endif()
    if(ARG_SHARDS EQUAL 1)
        add_test(NAME ${target} COMMAND ${target} --gtest_brief=1)
        set_tests_properties(${target} PROPERTIES ENVIRONMENT "${QZ_TEST_ENVIRONMENT}" TIMEOUT ${QZ_TEST_TIMEOUT})
        return()
    endif()
    math(EXPR last "${ARG_SHARDS} - 1")
    foreach(index RANGE ${last})
        math(EXPR number "${index} + 1")
        set(name ${target}-${number}of${ARG_SHARDS})
        add_test(NAME ${name} COMMAND ${target} --gtest_brief=1)
        set_tests_properties(${name} PROPERTIES
            ENVIRONMENT "${QZ_TEST_ENVIRONMENT};GTEST_TOTAL_SHARDS=${ARG_SHARDS};GTEST_SHARD_INDEX=${index}"
            TIMEOUT ${QZ_TEST_TIMEOUT})
    endforeach()
endfunction()

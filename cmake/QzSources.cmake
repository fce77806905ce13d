# qz_glob_sources(<var> <name> <patterns>...)
#
# Globs a folder's sources (re-checked at every build), and makes AUTOMOC
# notice a newly added header: AUTOMOC reruns only when one of its known
# inputs changes, and a header the glob just picked up is not one of them,
# while the CMake files read during configuration are. So the list of sources
# is written into a small CMake file, rewritten only when the list changes,
# and read back.
function(qz_glob_sources out name)
    file(GLOB files CONFIGURE_DEPENDS ${ARGN})
    set(listing ${CMAKE_CURRENT_BINARY_DIR}/${name}_sources.cmake)
    file(CONFIGURE OUTPUT ${listing} CONTENT "# ${files}\n")
    include(${listing})
    set(${out} ${files} PARENT_SCOPE)
endfunction()

# The desktop program's platform resources:
#  - Windows: a GUI program (WIN32_EXECUTABLE: no console window beside it)
#    with its icon and version information (packaging/windows/quarnzorvel.rc.in);
#  - macOS: an application bundle (MACOSX_BUNDLE) with its icon, Info.plist
#    entries, and the help page and default settings in Contents/Resources,
#    where the program looks for them (ProgramPlaces' bundle layout).

# The resource file for the Windows program, configured into the build.
function(qz_windows_resource_file out_var)
    set(QZ_WINDOWS_ICON "${PROJECT_SOURCE_DIR}/data/icons/quarnzorvel.ico")
    set(file ${PROJECT_BINARY_DIR}/packaging/quarnzorvel.rc)
    configure_file(${PROJECT_SOURCE_DIR}/packaging/windows/quarnzorvel.rc.in ${file} @ONLY)
    set(${out_var} ${file} PARENT_SCOPE)
endfunction()

function(qz_desktop_program_resources target)
    set_target_properties(${target} PROPERTIES WIN32_EXECUTABLE ON MACOSX_BUNDLE ON)
    if(WIN32)
        qz_windows_resource_file(rc)
        target_sources(${target} PRIVATE ${rc})
    elseif(APPLE)
        set(resources ${PROJECT_SOURCE_DIR}/data/icons/quarnzorvel.icns ${PROJECT_SOURCE_DIR}/data/Help.html
                      ${PROJECT_SOURCE_DIR}/data/QuarnController.INI)
        set_source_files_properties(${resources} PROPERTIES MACOSX_PACKAGE_LOCATION Resources)
        target_sources(${target} PRIVATE ${resources})
        set_target_properties(${target} PROPERTIES
            MACOSX_BUNDLE_BUNDLE_NAME QuarnZorvel
            MACOSX_BUNDLE_GUI_IDENTIFIER org.quarnzorvel.QuarnZorvel
            MACOSX_BUNDLE_ICON_FILE quarnzorvel.icns
            MACOSX_BUNDLE_BUNDLE_VERSION ${PROJECT_VERSION}
            MACOSX_BUNDLE_SHORT_VERSION_STRING ${PROJECT_VERSION_MAJOR}.${PROJECT_VERSION_MINOR}.${PROJECT_VERSION_PATCH}
            MACOSX_BUNDLE_COPYRIGHT "Copyright 2026 QuarnZorvel developers")
    endif()
endfunction()

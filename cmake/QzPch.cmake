# qz_precompile(<target> CORE|WIDGETS|TESTS|UI_TESTS [REUSE_FROM <other>])
# qz_unity(<target> [BATCH <n>])
#
# What makes the build quick (measured on two cores, sanitized, clean):
# - Precompiled headers: parsing Qt (and, for tests, GoogleTest) headers was
#   most of a translation unit's compile time. Each target gets a header
#   set; the core's never includes QtWidgets. Targets with the same set and
#   the same flags share one header (REUSE_FROM) instead of building a
#   copy of 120 to 190 MB each.
# - Unity builds: a batch of sources compiled as one translation unit
#   instantiates the GoogleTest, GoogleMock and Qt templates and loads the
#   precompiled header once for the batch; a test program's sources cost
#   less than half as much this way. Helpers in anonymous namespaces of
#   files of one target therefore need distinct names.
#   -DQZ_UNITY_BUILD=OFF compiles file by file (each edit rebuilds one file
#   instead of its batch).
set(QZ_PCH_CORE <QByteArray> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer>
    <algorithm> <array> <chrono> <cstdint> <functional> <memory> <optional> <vector>)
set(QZ_PCH_WIDGET_HEADERS <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QLabel> <QLineEdit>
    <QMainWindow> <QMenu> <QMenuBar> <QMessageBox> <QPlainTextEdit> <QPushButton> <QSpinBox> <QStatusBar>
    <QVBoxLayout> <QWidget>)
set(QZ_PCH_WIDGETS ${QZ_PCH_CORE} ${QZ_PCH_WIDGET_HEADERS})
set(QZ_PCH_TESTS ${QZ_PCH_CORE} <QSignalSpy> <QTest> <gmock/gmock.h> <gtest/gtest.h>)
set(QZ_PCH_UI_TESTS ${QZ_PCH_TESTS} ${QZ_PCH_WIDGET_HEADERS})

option(QZ_PRECOMPILED_HEADERS "Use precompiled headers" ON)
option(QZ_UNITY_BUILD "Compile sources in batches (unity builds)" ON)
set(QZ_UNITY_BATCH 8 CACHE STRING "Sources per unity batch")

function(qz_precompile target set)
    cmake_parse_arguments(ARG "" "REUSE_FROM" "" ${ARGN})
    if(NOT QZ_PRECOMPILED_HEADERS)
        return()
    endif()
    if(ARG_REUSE_FROM)
        target_precompile_headers(${target} REUSE_FROM ${ARG_REUSE_FROM})
    else()
        target_precompile_headers(${target} PRIVATE ${QZ_PCH_${set}})
    endif()
endfunction()

function(qz_unity target)
    cmake_parse_arguments(ARG "" "BATCH" "" ${ARGN})
    if(NOT ARG_BATCH)
        set(ARG_BATCH ${QZ_UNITY_BATCH})
    endif()
    if(QZ_UNITY_BUILD)
        set_target_properties(${target} PROPERTIES UNITY_BUILD ON UNITY_BUILD_BATCH_SIZE ${ARG_BATCH})
        # In a batch every source is an included file, so GCC takes a test
        # fixture in an anonymous namespace for one declared in a header.
        if(CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
            target_compile_options(${target} PRIVATE -Wno-subobject-linkage)
        endif()
    endif()
endfunction()

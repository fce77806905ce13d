# qz_precompile(<target> CORE|WIDGETS|TESTS|UI_TESTS)
#
# Precompiled headers: most of a translation unit's compile time here is
# spent parsing Qt (and, for tests, GoogleTest) headers. Each target gets its
# own header set; the core's never includes QtWidgets.
set(QZ_PCH_CORE <QByteArray> <QList> <QObject> <QPointer> <QString> <QStringList> <QTimer>
    <algorithm> <array> <chrono> <cstdint> <functional> <memory> <optional> <vector>)
set(QZ_PCH_WIDGET_HEADERS <QAction> <QApplication> <QCheckBox> <QComboBox> <QGroupBox> <QLabel> <QLineEdit>
    <QMainWindow> <QMenu> <QMenuBar> <QMessageBox> <QPlainTextEdit> <QPushButton> <QSpinBox> <QStatusBar>
    <QVBoxLayout> <QWidget>)
set(QZ_PCH_WIDGETS ${QZ_PCH_CORE} ${QZ_PCH_WIDGET_HEADERS})
set(QZ_PCH_TESTS ${QZ_PCH_CORE} <QSignalSpy> <QTest> <gmock/gmock.h> <gtest/gtest.h>)
set(QZ_PCH_UI_TESTS ${QZ_PCH_TESTS} ${QZ_PCH_WIDGET_HEADERS})

option(QZ_PRECOMPILED_HEADERS "Use precompiled headers" ON)

function(qz_precompile target set)
    if(QZ_PRECOMPILED_HEADERS)
        target_precompile_headers(${target} PRIVATE ${QZ_PCH_${set}})
    endif()
endfunction()

#pragma once

// The upgrade window's "New HEX File" dialog. The window asks for a file
// through a replaceable function (tests answer without a dialog); the
// default one runs this dialog.

#include <QCoreApplication>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QFileDialog;
class QWidget;

namespace qz::ui {

inline QString HexFileDialogTitle()
{
    return QCoreApplication::translate("qz::ui::HexFileDialog", "New HEX File");
}
// "HEX Files (*.HEX)|*.HEX" in Qt's notation.
inline QString HexFileFilter()
{
    return QCoreApplication::translate("qz::ui::HexFileDialog", "HEX Files (*.HEX)");
}

// Asks for a HEX file: nullopt when cancelled, else the chosen file.
using HexFileChooser = std::function<std::optional<QString>(QWidget* parent, const QString& folder)>;

// The dialog, opening in `folder`, listing files whose names end in .HEX in
// any case (firmware builds on Linux write lower-case names).
std::unique_ptr<QFileDialog> MakeHexFileDialog(QWidget* parent, const QString& folder);

// Runs MakeHexFileDialog modally.
std::optional<QString> ChooseHexFile(QWidget* parent, const QString& folder);

}  // namespace qz::ui

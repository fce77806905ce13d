#pragma once

// The command window's file dialogs, behind one replaceable function so
// tests answer them without a real dialog.

#include <QString>

#include <functional>

class QWidget;

namespace qz::ui {

struct FileDialogRequest {
    enum class Kind { Open, Save };
    Kind kind = Kind::Open;
    QString title;
    QString folder;
    QString filter;  // Qt form: "Script Files (*.spt)"
    QString defaultSuffix;
};

// The chosen file, or empty when the dialog was cancelled.
using FileDialogFunction = std::function<QString(QWidget* parent, const FileDialogRequest& request)>;

// A real modal QFileDialog.
QString ShowFileDialog(QWidget* parent, const FileDialogRequest& request);

}  // namespace qz::ui

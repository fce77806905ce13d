#pragma once

// The file dialogs of the editors and the command window, behind one
// replaceable function so tests answer them without a real dialog, and
// where they start.

#include <QString>

#include <functional>

class QWidget;

namespace qz {
class DesktopState;
}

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

// Where the script file dialogs start: the folder last used for script
// files (remembered for the user), else `documentsDir`.
QString ScriptFolder(const DesktopState* desktop, const QString& documentsDir);
// A script file was chosen: its folder is where the next dialog starts.
void RememberScriptFolder(DesktopState* desktop, const QString& chosenFile);
// The user's documents folder, or the home folder where there is none.
QString DocumentsFolder();

}  // namespace qz::ui

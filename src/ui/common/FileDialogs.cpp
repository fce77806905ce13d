/*
 * Builds a modal QFileDialog from a request, and keeps the script dialogs' starting folder in
 * DesktopState under one key: the folder of the last chosen file, falling back to the documents
 * folder when nothing usable is stored.
 */
#include "ui/common/FileDialogs.h"

#include "core/common/DesktopState.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QStandardPaths>

namespace qz::ui {

QString ShowFileDialog(QWidget* parent, const FileDialogRequest& request)
{
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    const bool save = request.kind == FileDialogRequest::Kind::Save;
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Cancelled, or accepted with no selection: an empty string, which callers read as no file.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().constFirst();
}

namespace {
const QString kScriptFolderKey = QStringLiteral("scriptFolder");
}  // namespace

QString ScriptFolder(const DesktopState* desktop, const QString& documentsDir)
{
    const QString last = desktop != nullptr ? desktop->Text(kScriptFolderKey) : QString();
    // A stored folder that no longer exists falls back to `documentsDir`; a null `desktop` always
    // does.
    return !last.isEmpty() && QFileInfo(last).isDir() ? last : documentsDir;
}

void RememberScriptFolder(DesktopState* desktop, const QString& chosenFile)
{
    if (desktop != nullptr && !chosenFile.isEmpty())
        desktop->SetText(kScriptFolderKey, QFileInfo(chosenFile).absolutePath());
}

QString DocumentsFolder()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // A documents location that is empty or not an existing folder falls back to the home folder.
    return !documents.isEmpty() && QFileInfo(documents).isDir() ? documents : QDir::homePath();
}

}  // namespace qz::ui

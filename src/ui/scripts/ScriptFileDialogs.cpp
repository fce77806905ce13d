/*
 * Builds the script editors' save and open requests and answers them. Ask hands a request to the
 * installed handler if there is one. Otherwise it runs a modal QFileDialog shaped by the request's
 * kind, filter and suffix.
 */
#include "scripts/ScriptFileDialogs.h"

#include <QFileDialog>

namespace qz::ui {

namespace {
const QString kScriptFilter = QStringLiteral("Script Files (*.spt)");
const QString kScriptSuffix = QStringLiteral("spt");
}  // namespace

// A function-local static, so the handler exists before its first use and starts empty.
ScriptFileDialogs::Handler& ScriptFileDialogs::Current()
{
    static Handler handler;
    return handler;
}

void ScriptFileDialogs::SetHandler(Handler handler)
{
    Current() = std::move(handler);
}

QString ScriptFileDialogs::Ask(QWidget* parent, const FileDialogRequest& request)
{
    // A handler answers without any dialog, and `parent` is then unused.
    if (Current())
        return Current()(request);
    QFileDialog dialog(parent, request.title, request.folder, request.filter);
    dialog.setAcceptMode(request.kind == FileDialogKind::Save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    dialog.setFileMode(request.kind == FileDialogKind::Save ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(request.defaultSuffix);
    // Cancelling or selecting nothing gives an empty text, the same answer a handler gives.
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return QString();
    return dialog.selectedFiles().first();
}

FileDialogRequest ScriptFileDialogs::SaveScript(const QString& folder)
{
    return {FileDialogKind::Save, QStringLiteral("Save Script File"), folder, kScriptFilter, kScriptSuffix};
}

FileDialogRequest ScriptFileDialogs::OpenScript(const QString& folder)
{
    return {FileDialogKind::Open, QStringLiteral("Open Script File"), folder, kScriptFilter, kScriptSuffix};
}

}  // namespace qz::ui

#pragma once

// The editors' save and open dialogs. Every request goes through here so
// offscreen tests can answer them; the default shows the platform's dialog.

#include <QString>

#include <functional>

class QWidget;

namespace qz::ui {

enum class FileDialogKind { Save, Open };

struct FileDialogRequest {
    FileDialogKind kind = FileDialogKind::Open;
    QString title;          // "Save Script File", "Open Script File"
    QString folder;         // where the dialog opens
    QString filter;         // "Script Files (*.spt)"
    QString defaultSuffix;  // "spt"
};

class ScriptFileDialogs {
public:
    // The chosen path, or an empty text when the dialog was cancelled.
    using Handler = std::function<QString(const FileDialogRequest& request)>;

    static QString Ask(QWidget* parent, const FileDialogRequest& request);
    // Replaces the real dialogs (tests); an empty handler restores them.
    static void SetHandler(Handler handler);

    // The requests of the script editors.
    static FileDialogRequest SaveScript(const QString& folder);
    static FileDialogRequest OpenScript(const QString& folder);

private:
    static Handler& Current();
};

}  // namespace qz::ui

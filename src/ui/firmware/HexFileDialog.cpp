#include "ui/firmware/HexFileDialog.h"

#include <QFileDialog>

namespace qz::ui {

std::unique_ptr<QFileDialog> MakeHexFileDialog(QWidget* parent, const QString& folder)
{
    auto dialog = std::make_unique<QFileDialog>(parent, HexFileDialogTitle(), folder, HexFileFilter());
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::ExistingFile);
#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    // Qt's own dialog matches name filters without regard to case; the
    // desktop's dialogs on Linux would hide "firmware.hex".
    dialog->setOption(QFileDialog::DontUseNativeDialog, true);
#endif
    return dialog;
}

std::optional<QString> ChooseHexFile(QWidget* parent, const QString& folder)
{
    const std::unique_ptr<QFileDialog> dialog = MakeHexFileDialog(parent, folder);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return std::nullopt;
    return dialog->selectedFiles().constFirst();
}

}  // namespace qz::ui

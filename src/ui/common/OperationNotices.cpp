/*
 * Hands each started operation to Qt's deletion and turns its finished result into a message box,
 * choosing the box's parent only when the result arrives.
 */
#include "ui/common/OperationNotices.h"

#include "ui/common/MessageBoxes.h"
#include "core/common/Operation.h"

namespace qz::ui {

void WatchOperation(Operation* operation, QWidget* window, QWidget* mainWindow, NoticeOn notice)
{
    QObject::connect(operation, &Operation::finished, operation, &QObject::deleteLater);
    const QPointer<QWidget> shown(window);
    // The main window as context drops the notice if it is destroyed first; with no main window,
    // the notice lives as long as the operation.
    QObject* context = mainWindow != nullptr ? static_cast<QObject*>(mainWindow) : operation;
    QObject::connect(operation, &Operation::finished, context,
                     [shown, mainWindow, notice](const OperationResult& result) {
                         QWidget* parent = shown != nullptr && shown->isVisible() ? shown.data() : mainWindow;
                         if (result.Failed())
                             MessageBoxes::Notify(parent, BoxKind::Error, result.message);
                         else if (result.Succeeded() && notice == NoticeOn::Always && !result.message.isEmpty())
                             MessageBoxes::Notify(parent, BoxKind::Information, result.message);
                     });
}

}  // namespace qz::ui

/*
 * Starts and tracks the panel's board operations: stored-settings requests, Get Time and Set Time.
 * Start keeps each operation in running_ behind a QPointer, so an operation deleted elsewhere
 * reads as null; it hooks the operation to the notice boxes and then starts it. Only Set Time is
 * also kept in setTime_, together with a non-modal progress dialog in wait_, and a second Set Time
 * while one is running only brings that dialog forward. EndForClosedWindow and the destructor both
 * tell every live operation that its window has gone.
 */
#include "ui/panels/PanelBoardActions.h"

#include "core/connection/Session.h"
#include "core/panels/ControlPanel.h"
#include "core/panels/SettingsRequestOperation.h"
#include "core/scripts/GetTimeOperation.h"
#include "core/scripts/SetTimeOperation.h"
#include "ui/common/OperationNotices.h"
#include "ui/common/WindowContext.h"

#include <QProgressDialog>

namespace qz::ui {

// Parented to the panel window, so it is deleted with that window.
PanelBoardActions::PanelBoardActions(WindowContext& context, ControlPanel& logic, QWidget* window)
    : QObject(window), context_(context), logic_(logic), window_(window)
{
}

PanelBoardActions::~PanelBoardActions()
{
    // The operations belong to the session: they end here and still
    // announce their result. The wait dialog goes with the panel.
    for (const QPointer<BoardOperation>& operation : running_) {
        if (operation != nullptr)
            operation->EndForClosedWindow();
    }
}

SetTimeOperation* PanelBoardActions::RunningSetTime() const
{
    // A Set Time that has finished but still exists also gives nullptr.
    return setTime_ != nullptr && setTime_->IsRunning() ? setTime_.data() : nullptr;
}

int PanelBoardActions::Running() const
{
    int running = 0;
    // Deleted operations and finished ones both count as zero.
    for (const QPointer<BoardOperation>& operation : running_)
        running += operation != nullptr && operation->IsRunning() ? 1 : 0;
    return running;
}

QStringList PanelBoardActions::RunningNames() const
{
    QStringList names;
    for (const QPointer<BoardOperation>& operation : running_) {
        if (operation != nullptr && operation->IsRunning())
            names << operation->Name();
    }
    return names;
}

void PanelBoardActions::Start(BoardOperation* operation, bool tellSuccess)
{
    // Drops entries whose operation has been deleted, so running_ does not grow with dead
    // pointers. Finished operations that still exist stay in the list.
    running_.removeAll(nullptr);
    running_ << operation;
    // Failures are always announced, and successes only when tellSuccess is true. The watch is set
    // up before Start, so no result that comes at once is missed.
    WatchOperation(operation, window_, context_.mainWindow, tellSuccess ? NoticeOn::Always : NoticeOn::Failure);
    operation->Start();
}

void PanelBoardActions::EndForClosedWindow()
{
    // The dialog is only hidden here; it is deleted when the operation finishes.
    if (wait_ != nullptr)
        wait_->hide();
    for (const QPointer<BoardOperation>& operation : running_) {
        if (operation != nullptr)
            operation->EndForClosedWindow();
    }
}

void PanelBoardActions::StoredItem(PanelMenuItem item, bool checked)
{
    const PanelMenuEntry* entry = logic_.Profile().Entry(item);
    // Falls back to a generic name when the profile has no entry for the item.
    const QString name = entry != nullptr ? entry->caption : tr("The request");
    // A retrieval waits for nothing: the reports update the panel as they
    // come, as many as the board sends.
    auto* operation = new SettingsRequestOperation(
        name, RequestContextOf(context_.session),
        [this, item, checked] { return logic_.SendStoredItem(item, checked); }, &context_.session.connection);
    Start(operation);
}

void PanelBoardActions::GetTime()
{
    auto* operation = new GetTimeOperation(RequestContextOf(context_.session), &context_.session.connection);
    // The reply bound comes from the shared request timings.
    operation->SetReplyBound(context_.requestTimings.replyBound);
    Start(operation, true);
}

void PanelBoardActions::SetTime()
{
    if (setTime_ != nullptr && setTime_->IsRunning()) {
        if (wait_ != nullptr) {
            wait_->show();
            wait_->raise();
        }
        return;
    }
    auto* operation = new SetTimeOperation(RequestContextOf(context_.session), &context_.session.connection);
    // A clock is passed on only when the context has one; otherwise the operation keeps its own.
    if (context_.clock)
        operation->SetClock(context_.clock);
    operation->SetRolloverBound(context_.requestTimings.rolloverBound);
    setTime_ = operation;
    // Not modal: the panel stays usable during the minute's wait.
    wait_ =
        new QProgressDialog(tr("Waiting for the next minute to set the board's clock"), tr("Cancel"), 0, 60, window_);
    wait_->setObjectName(QStringLiteral("dlgSetTimeWait"));
    wait_->setWindowTitle(tr("Set Time"));
    wait_->setWindowModality(Qt::NonModal);
    wait_->setMinimumDuration(0);
    // With automatic reset and close off, the dialog stays up when the bar reaches its maximum. It
    // goes away only when the operation finishes.
    wait_->setAutoReset(false);
    wait_->setAutoClose(false);
    const QPointer<QProgressDialog> wait = wait_;
    const QPointer<SetTimeOperation> watched(operation);
    // The connection's context is the operation, and watched guards the call as well, so Cancel is
    // never called on a deleted operation.
    connect(wait_, &QProgressDialog::canceled, operation, [watched] {
        if (watched != nullptr)
            watched->Cancel();
    });
    connect(operation, &Operation::progress, wait_, [wait](qint64 done, qint64 total) {
        // Example: total 42 and done 10 put the bar at 10 of 42 with "32 s to go". A total of 0
        // still leaves a maximum of 1, and the remaining time never goes below 0.
        wait->setMaximum(static_cast<int>(std::max<qint64>(total, 1)));
        wait->setValue(static_cast<int>(done));
        wait->setLabelText(tr("Waiting for the next minute to set the board's clock: %1 s to go")
                               .arg(std::max<qint64>(total - done, 0)));
    });
    connect(operation, &Operation::finished, wait_, [wait] {
        wait->hide();
        // deleteLater removes the dialog once the operation has finished, after which wait_ reads
        // as null.
        wait->deleteLater();
    });
    Start(operation);
    // Start may finish the operation at once, so the dialog is shown only if it is still running.
    if (operation->IsRunning())
        wait_->show();
}

}  // namespace qz::ui

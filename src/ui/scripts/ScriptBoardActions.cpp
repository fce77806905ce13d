#include "ui/scripts/ScriptBoardActions.h"

#include "ui/common/OperationNotices.h"
#include "ui/common/WindowContext.h"
#include "core/connection/Session.h"
#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptRetrieveOperation.h"

#include <QProgressDialog>

namespace qz::ui {

ScriptBoardActions::ScriptBoardActions(WindowContext& context, ScriptDocument& document, QWidget* window)
    : QObject(window)
    , context_(context)
    , document_(document)
    , window_(window)
    , storeTimings_{context.requestTimings.storeAttempt, context.requestTimings.storeAttempts}
    , quietBound_(context.requestTimings.retrieveQuiet)
{
}

ScriptBoardActions::~ScriptBoardActions()
{
    // The editor is going: a running operation ends (it belongs to the
    // session and still announces its result). The progress dialog goes
    // with the editor.
    if (Running())
        current_->EndForClosedWindow();
}

bool ScriptBoardActions::Running() const
{
    return current_ != nullptr && current_->IsRunning();
}

bool ScriptBoardActions::Retrieving() const
{
    return Running() && qobject_cast<ScriptRetrieveOperation*>(current_.data()) != nullptr;
}

bool ScriptBoardActions::Start(BoardOperation* operation)
{
    if (Running()) {
        delete operation;
        context_.session.connection.AddConsoleLine(
            QStringLiteral("%1 is still running; the request was not sent").arg(current_->Name()));
        return false;
    }
    current_ = operation;
    WatchOperation(operation, window_, context_.mainWindow);
    connect(operation, &Operation::finished, this,
            [this, operation](const OperationResult& result) { Finished(operation, result); });
    operation->Start();
    // A request the board does not answer is done at once: the items stay.
    emit runningChanged(Running());
    return true;
}

void ScriptBoardActions::Finished(BoardOperation* operation, const OperationResult& result)
{
    if (current_ == operation)
        current_ = nullptr;
    if (progress_ != nullptr) {
        progress_->hide();
        progress_->deleteLater();
    }
    if (qobject_cast<ScriptRetrieveOperation*>(operation) != nullptr)
        emit retrievalEnded(result);
    else if (qobject_cast<ScriptStoreOperation*>(operation) != nullptr && result.Succeeded())
        emit scriptStored();
    emit runningChanged(Running());
}

bool ScriptBoardActions::Store()
{
    auto* store = new ScriptStoreOperation(RequestContextOf(context_.session), document_.Profile().form,
                                           document_.WordRecords(WordPlace::Store), &context_.session.connection);
    store->SetTimings(storeTimings_);
    if (!Start(store))
        return false;
    if (store->IsRunning())
        ShowStoreProgress(store);
    return true;
}

void ScriptBoardActions::ShowStoreProgress(ScriptStoreOperation* store)
{
    // Window-modal and never exec'd: the editor cannot be edited meanwhile,
    // and nothing waits under it.
    progress_ = new QProgressDialog(QStringLiteral("Storing the script on the board"), QStringLiteral("Cancel"), 0,
                                    std::max(store->Total(), 1), window_);
    progress_->setObjectName(QStringLiteral("dlgStoreProgress"));
    progress_->setWindowTitle(QStringLiteral("Store Script"));
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(500);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    QPointer<ScriptStoreOperation> watched(store);
    connect(progress_, &QProgressDialog::canceled, this, [watched] {
        if (watched != nullptr)
            watched->Cancel();
    });
    QPointer<QProgressDialog> progress = progress_;
    connect(store, &Operation::progress, progress_, [progress](qint64 done, qint64 total) {
        progress->setMaximum(static_cast<int>(std::max<qint64>(total, 1)));
        progress->setValue(static_cast<int>(done));
    });
    connect(store, &Operation::phaseChanged, progress_, [progress](const QString& phase) {
        progress->setLabelText(QStringLiteral("Storing the script on the board: %1").arg(phase));
    });
}

bool ScriptBoardActions::Retrieve()
{
    auto* retrieve = new ScriptRetrieveOperation(RequestContextOf(context_.session), &context_.session.connection);
    retrieve->SetQuietBound(quietBound_);
    return Start(retrieve);
}

bool ScriptBoardActions::Request(ScriptRequest request, bool enable)
{
    return Start(
        new ScriptRequestOperation(RequestContextOf(context_.session), request, enable, &context_.session.connection));
}

void ScriptBoardActions::WordArrived(bool endWord)
{
    if (auto* retrieve = qobject_cast<ScriptRetrieveOperation*>(current_.data()))
        retrieve->WordArrived(endWord);
}

void ScriptBoardActions::EndForClosedWindow()
{
    if (progress_ != nullptr)
        progress_->hide();
    if (Running())
        current_->EndForClosedWindow();
}

}  // namespace qz::ui

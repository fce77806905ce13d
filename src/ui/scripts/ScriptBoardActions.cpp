#include "ui/scripts/ScriptBoardActions.h"

#include "core/connection/Session.h"
#include "core/scripts/ScriptDocument.h"
#include "core/scripts/ScriptRetrieveOperation.h"
#include "ui/common/OperationNotices.h"
#include "ui/common/WindowContext.h"

#include <QProgressDialog>

namespace qz::ui {

namespace {

// A job quicker than this shows no progress window at all.
constexpr int kProgressDelay = 500;

}  // namespace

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
            tr("%1 is still running; the request was not sent").arg(current_->Name()));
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
        ShowProgress(store, QStringLiteral("dlgStoreProgress"), tr("Storing the script on the board"),
                     std::max(store->Total(), 1));
    return true;
}

void ScriptBoardActions::ShowProgress(BoardOperation* operation, const QString& name, const QString& text, int total)
{
    // Window-modal and never exec'd: the editor cannot be edited meanwhile,
    // and nothing waits under it.
    progress_ = new QProgressDialog(text, tr("Cancel"), 0, total, window_);
    progress_->setObjectName(name);
    progress_->setWindowTitle(operation->Name());
    progress_->setWindowModality(Qt::WindowModal);
    progress_->setMinimumDuration(kProgressDelay);
    progress_->setAutoReset(false);
    progress_->setAutoClose(false);
    // Starts the count to showing it: a retrieval reports no value before its words come.
    progress_->setValue(0);
    QPointer<BoardOperation> watched(operation);
    connect(progress_, &QProgressDialog::canceled, this, [watched] {
        if (watched != nullptr)
            watched->Cancel();
    });
    QPointer<QProgressDialog> progress = progress_;
    connect(operation, &Operation::progress, progress_, [progress, text](qint64 done, qint64 total) {
        if (total <= 0) {
            // A retrieval cannot know how many words will come: it counts them.
            progress->setLabelText(tr("%1: %2 words").arg(text).arg(done));
            return;
        }
        progress->setMaximum(static_cast<int>(total));
        progress->setValue(static_cast<int>(done));
    });
    connect(operation, &Operation::phaseChanged, progress_, [progress, text](const QString& phase) {
        progress->setLabelText(QStringLiteral("%1: %2").arg(text, phase));
    });
}

bool ScriptBoardActions::Retrieve()
{
    auto* retrieve = new ScriptRetrieveOperation(RequestContextOf(context_.session), &context_.session.connection);
    retrieve->SetQuietBound(quietBound_);
    if (!Start(retrieve))
        return false;
    // The words' count shows how far it got; nothing of the shown script
    // goes until the last word is in, so Cancel loses nothing.
    if (retrieve->IsRunning())
        ShowProgress(retrieve, QStringLiteral("dlgRetrieveProgress"), tr("Retrieving the script from the board"), 0);
    return true;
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

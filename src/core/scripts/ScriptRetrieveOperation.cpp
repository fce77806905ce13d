/*
 * Retrieves the script as a board operation. Begin sends the request and starts a wait that is met
 * when the word count moves, and each met wait rearms itself. Quiet fails the operation when a
 * wait runs out. WordArrived is called by whoever decodes the words; it counts each word and ends
 * the operation with success on the end word.
 */
#include "core/scripts/ScriptRetrieveOperation.h"

#include "core/link/CommandCodes.h"
#include "core/scripts/ScriptBoardOps.h"

namespace qz {

ScriptRetrieveOperation::ScriptRetrieveOperation(const BoardRequestContext& context, QObject* parent)
    : BoardOperation(tr("Retrieve Script"), context, parent)
{
}

void ScriptRetrieveOperation::Begin()
{
    SetPhase(tr("waiting for the script's words"));
    if (!Send(CMD_RETRIEVE_SCRIPT, 0))
        return;
    Line(QStringLiteral("Retrieve Script request"));
    AwaitWord();
}

void ScriptRetrieveOperation::AwaitWord()
{
    // Each wait remembers the count it started from, so only a word that arrives during this wait
    // meets it and starts the quiet bound again.
    awaited_ = words_;
    WaitForReply([this] { return words_ != awaited_; }, quiet_, [this] { AwaitWord(); }, [this] { Quiet(); });
}

void ScriptRetrieveOperation::WordArrived(bool endWord)
{
    // Words are counted only while the operation runs.
    if (!IsRunning())
        return;
    ++words_;
    // The total is 0 because the number of words is not known in advance.
    ReportProgress(words_, 0);
    if (endWord) {
        Succeed(tr("Script retrieved: %1 words").arg(words_));
        return;
    }
    Wake();
}

void ScriptRetrieveOperation::Quiet()
{
    // The bound in seconds with three significant digits, so the default 3000 ms reads as 3.
    const auto seconds = QString::number(static_cast<double>(quiet_.count()) / 1000.0, 'g', 3);
    if (words_ == 0)
        Fail(tr("Retrieve Script ended: the board sent no script word within %1 s").arg(seconds));
    else
        Fail(tr("Retrieve Script ended: %1 words arrived but no end word within %2 s; the script was "
                "not rebuilt")
                 .arg(words_)
                 .arg(seconds));
}

}  // namespace qz

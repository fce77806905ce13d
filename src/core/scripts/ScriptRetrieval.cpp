/*
 * Bounds a script retrieval with a single-shot quiet timer. Begin sends the request and starts the
 * timer, and each WordArrived restarts it, or stops it on the end word. OnQuiet reports on the
 * console and emits timedOut when the timer fires. An active timer also means a retrieval is
 * running, so words that arrive before Begin or after the end are ignored.
 */
#include "scripts/ScriptRetrieval.h"

#include "link/ReplyInterpreter.h"
#include "scripts/ScriptBoardOps.h"

namespace qz {

ScriptRetrieval::ScriptRetrieval(ScriptBoardOps& ops, ReplySink& texts, QObject* parent)
    : QObject(parent), ops_(ops), texts_(texts)
{
    quiet_.setSingleShot(true);
    quiet_.setInterval(DEFAULT_QUIET_BOUND);
    connect(&quiet_, &QTimer::timeout, this, &ScriptRetrieval::OnQuiet);
}

bool ScriptRetrieval::Begin()
{
    // The count is reset before sending, so a failed send also leaves Words() at zero.
    words_ = 0;
    if (!ops_.SendScriptRetrieve()) {
        quiet_.stop();
        texts_.AddConsoleLine(QStringLiteral("Retrieve Script: the request could not be sent to the board"));
        return false;
    }
    quiet_.start();
    return true;
}

void ScriptRetrieval::WordArrived(bool endWord)
{
    // An inactive timer means no retrieval is running: it was never begun, was ended by the end
    // word, or has timed out.
    if (!quiet_.isActive())
        return;
    ++words_;
    if (endWord)
        quiet_.stop();
    else
        quiet_.start();
}

void ScriptRetrieval::OnQuiet()
{
    // The interval in seconds with three significant digits: the default 3000 ms prints as 3.
    const auto seconds = QString::number(quiet_.interval() / 1000.0, 'g', 3);
    if (words_ == 0)
        texts_.AddConsoleLine(
            QStringLiteral("Retrieve Script ended: the board sent no script word within %1 s").arg(seconds));
    else
        texts_.AddConsoleLine(QStringLiteral("Retrieve Script ended: %1 words arrived but no end word within %2 s; "
                                             "the script was not rebuilt")
                                  .arg(words_)
                                  .arg(seconds));
    emit timedOut(words_);
}

}  // namespace qz

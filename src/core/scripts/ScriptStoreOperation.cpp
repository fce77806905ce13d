/*
 * Stores a script word by word as a board operation, counting ACK and NAK replies against
 * baselines taken from the shared reply flags. Begin checks every record's size; then each pass
 * sends the reset request and walks the records. SendWord takes the baselines, SendAttempt sends
 * and waits, and the wait ends in Answered or AttemptTimedOut, which both move on through NextWord
 * until EndPass judges the pass. If a resent word was answered in the first pass,
 * RestartAfterResend waits for late answers and begins a second pass. Report adds a status line
 * once the operation finishes.
 */
#include "core/scripts/ScriptStoreOperation.h"

#include "core/link/CommandCodes.h"
#include "core/link/ReplyFlags.h"

#include <QCoreApplication>
#include <span>

namespace qz {

namespace {

QString StoringPhase()
{
    return QCoreApplication::translate("qz::ScriptStoreOperation", "storing");
}
QString StoringAgainPhase()
{
    return QCoreApplication::translate("qz::ScriptStoreOperation", "storing again");
}
QString LateAnswersPhase()
{
    return QCoreApplication::translate("qz::ScriptStoreOperation", "waiting for late answers");
}

// Views the record's bytes in place as the unsigned byte span that Send takes.
std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

}  // namespace

ScriptStoreOperation::ScriptStoreOperation(const BoardRequestContext& context, ScriptWordForm form,
                                           QList<QByteArray> records, QObject* parent)
    : BoardOperation(tr("Store Script"), context, parent), ops_(context), form_(form), records_(std::move(records))
{
    // Report runs on every finish, cancellation included, so the status line matches however the
    // store ended.
    connect(this, &Operation::finished, this, &ScriptStoreOperation::Report);
}

int ScriptStoreOperation::Replies() const
{
    // ACKs counted since Begin across all passes; RestartAfterResend compares this with
    // framesSent_ to tell when every frame sent has been answered.
    return ctx_.flags.AckCount - repliesAtStart_;
}

void ScriptStoreOperation::Begin()
{
    repliesAtStart_ = ctx_.flags.AckCount;
    for (const QByteArray& record : records_) {
        // Every size is checked before anything is sent, so a wrong record fails the store before
        // the reset request reaches the board.
        if (record.size() != StoredWordSize(form_)) {
            Fail(FailureText(tr("the script holds a word of %1 bytes; this board stores %2-byte words")
                                 .arg(record.size())
                                 .arg(StoredWordSize(form_))));
            return;
        }
    }
    BeginPass();
}

void ScriptStoreOperation::BeginPass()
{
    ++pass_;
    SetPhase(pass_ == 1 ? StoringPhase() : StoringAgainPhase());
    index_ = 0;
    // Counts start again each pass, so Stored, Refused and Unanswered describe only the last pass;
    // framesSent_ keeps counting across passes.
    stored_ = refused_ = unanswered_ = 0;
    resent_ = false;
    ReportProgress(0, Total());
    if (!Send(CMD_RESET_SCRIPT, 0))
        return;
    Line(QStringLiteral("Reset Script request"));
    SendWord();
}

void ScriptStoreOperation::SendWord()
{
    if (index_ >= Total()) {
        EndPass();
        return;
    }
    attempt_ = 1;
    // Baselines are taken once per word, not per attempt, so an ACK to any attempt of this word, a
    // late one included, ends the wait.
    wordBaseline_ = ctx_.flags.AckCount;
    nakBaseline_ = ctx_.flags.NakCount;
    ctx_.flags.AckReceived = false;
    if (!SendAttempt())
        return;
}

bool ScriptStoreOperation::SendAttempt()
{
    if (!Send(CMD_STORE_SCRIPT_WORD, Bytes(records_.at(index_))))
        return false;
    ++framesSent_;
    WaitForReply([this] { return ctx_.flags.AckCount > wordBaseline_; }, timings_.attempt, [this] { Answered(); },
                 [this] { AttemptTimedOut(); });
    return true;
}

void ScriptStoreOperation::AttemptTimedOut()
{
    // With the default timings, a word goes out up to 4 times, each attempt waiting 2000 ms,
    // before it counts as unanswered.
    if (attempt_ < timings_.attempts) {
        ++attempt_;
        resent_ = true;
        SendAttempt();
        return;
    }
    // No answer to any attempt: as the board's tools always did, the next
    // word is still sent, but the store can no longer succeed.
    ++unanswered_;
    Status(ScriptStoreFailedText());
    NextWord();
}

void ScriptStoreOperation::Answered()
{
    const QByteArray& record = records_.at(index_);
    // Answered runs only after AckCount has risen, so a refusal is seen only when the NAK reply
    // also raised AckCount.
    const bool refused = ctx_.flags.NakCount > nakBaseline_;
    if (refused) {
        ++refused_;
        ops_.EchoStoredWord(form_, record, QStringLiteral("REFUSED"));
        Status(ScriptStoreFailedText());
    } else {
        ++stored_;
        ops_.EchoStoredWord(form_, record, QStringLiteral("STORED"));
    }
    // A word that needed a resend and was then answered may be held twice. If no word of this pass
    // went unanswered, the first pass restarts and the second pass fails. Example: in pass 1, word
    // 3 times out once and its second attempt is ACKed, so the whole store starts again from the
    // reset.
    if (attempt_ > 1 && unanswered_ == 0) {
        if (pass_ == 1) {
            RestartAfterResend();
            return;
        }
        Fail(FailureText(tr("the board answered late again after the store was restarted, so it may "
                            "hold a word twice; store the script again")));
        return;
    }
    NextWord();
}

void ScriptStoreOperation::NextWord()
{
    ++index_;
    ReportProgress(index_, Total());
    // On the next turn: a long script must not become one deep chain of calls.
    Defer([this] { SendWord(); });
}

void ScriptStoreOperation::RestartAfterResend()
{
    SetPhase(LateAnswersPhase());
    Line(QStringLiteral("Store Script: word %1 was sent again, so the board may hold it twice; the whole script is "
                        "stored once more")
             .arg(index_ + 1));
    // Answers still on their way would be taken for the next pass's words.
    const auto again = [this] { BeginPass(); };
    // Waits until every frame sent so far has an ACK, or until one attempt's time passes. Either
    // way the next pass begins. Example: with 5 frames sent and 4 replies counted, the wait
    // continues.
    WaitForReply([this] { return Replies() >= framesSent_; }, timings_.attempt, again, again);
}

void ScriptStoreOperation::EndPass()
{
    // Refused and unanswered words together decide the result; a single one of either fails the
    // store.
    const int failed = refused_ + unanswered_;
    if (failed == 0) {
        Status(ScriptStoredText());
        Succeed(pass_ == 1 ? ScriptStoredText()
                           : tr("Script stored (stored a second time after a word had to be sent again)"));
        return;
    }
    QString reason;
    if (unanswered_ > 0 && refused_ > 0)
        reason =
            tr("the board refused %1 and did not answer %2 of %3 words").arg(refused_).arg(unanswered_).arg(Total());
    else if (unanswered_ > 0)
        reason = tr("the board did not answer %1 of %2 words").arg(unanswered_).arg(Total());
    else
        reason = tr("the board refused %1 of %2 words").arg(refused_).arg(Total());
    Fail(FailureText(reason + tr("; it does not hold the script as composed")));
}

void ScriptStoreOperation::Report(const OperationResult& result)
{
    // A cancelled store reports how far index_ got; a failure only repeats the failed-store
    // status.
    if (result.Cancelled())
        Status(tr("Store Script cancelled after %1 of %2 words").arg(index_).arg(Total()));
    else if (result.Failed())
        Status(ScriptStoreFailedText());
}

}  // namespace qz

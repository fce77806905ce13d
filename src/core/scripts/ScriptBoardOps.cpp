#include "scripts/ScriptBoardOps.h"

#include "common/ProgramData.h"
#include "connection/ReplyFlags.h"
#include "connection/Session.h"
#include "link/BoardLink.h"
#include "link/CommandCodes.h"
#include "scripts/ScriptWord.h"
#include "scripts/ScriptWord32.h"
#include "scripts/ScriptWord40.h"
#include "scripts/ScriptWord64.h"

#include <span>

namespace qz {

namespace {

// The status bar panel the script texts go to.
constexpr int kStatusPanel = 1;

std::span<const std::uint8_t> Bytes(const QByteArray& bytes)
{
    return {reinterpret_cast<const std::uint8_t*>(bytes.constData()), static_cast<std::size_t>(bytes.size())};
}

template <std::size_t N>
QByteArray ToBytes(const std::array<std::uint8_t, N>& bytes)
{
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(N));
}

template <std::size_t N>
std::span<const std::uint8_t, N> Fixed(const QByteArray& bytes)
{
    return std::span<const std::uint8_t, N>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), N);
}

int RecordSize(ScriptWordForm form)
{
    switch (form) {
    case ScriptWordForm::Word32: return 4;
    case ScriptWordForm::Word40: return 5;
    default: return 8;
    }
}

}  // namespace

ScriptBoardOps::ScriptBoardOps(const BoardRequestContext& context, QObject* parent)
    : QObject(parent), ctx_(context), console_(context.texts)
{
}

ScriptBoardOps::ScriptBoardOps(Session& session, QObject* parent) : ScriptBoardOps(RequestContextOf(session), parent)
{
    connect(&session.connection, &Connection::shuttingDown, this, &ScriptBoardOps::Cancel);
}

void ScriptBoardOps::Status(const QString& text)
{
    ctx_.texts.SbarInfoMsg(text, kStatusPanel);
}

void ScriptBoardOps::Line(const QString& text)
{
    ctx_.texts.AddConsoleLine(text);
}

bool ScriptBoardOps::Request(std::uint8_t command, std::uint8_t value, const QString& line, const QString& status)
{
    const bool sent = ctx_.board.SendToBoard(command, {value});
    Line(line);
    if (!status.isEmpty())
        Status(status);
    return sent;
}

bool ScriptBoardOps::SendScriptResetRequest()
{
    return Request(CMD_RESET_SCRIPT, 0, QStringLiteral("Reset Script request"), QString());
}

bool ScriptBoardOps::SendScriptReset()
{
    return Request(CMD_RESET_SCRIPT, 0, QStringLiteral("Reset Script request"), QStringLiteral("Script Reset"));
}

bool ScriptBoardOps::SendScriptStart()
{
    return Request(CMD_START_SCRIPT, 0, QStringLiteral("Start Script request"), QStringLiteral("Script Started"));
}

bool ScriptBoardOps::SendScriptHalt()
{
    return Request(CMD_HALT_SCRIPT, 0, QStringLiteral("Halt Script request"), QStringLiteral("Script Stopped"));
}

bool ScriptBoardOps::SendScriptAutoStart(bool enable)
{
    return Request(CMD_SCRIPT_AUTO_START, enable ? 1 : 0, QStringLiteral("Auto Start Script request"),
                   enable ? QStringLiteral("Auto Start is ENABLED") : QStringLiteral("Auto Start is DISABLED"));
}

bool ScriptBoardOps::SendScriptRetrieve()
{
    return Request(CMD_RETRIEVE_SCRIPT, 0, QStringLiteral("Retrieve Script request"), QString());
}

void ScriptBoardOps::ResetScript()
{
    SendScriptResetRequest();
    SendScriptReset();
}

void ScriptBoardOps::StartScript()
{
    SendScriptResetRequest();
    SendScriptStart();
}

void ScriptBoardOps::Cancel()
{
    cancelled_ = true;
    if (activeWaiter_ != nullptr)
        activeWaiter_->Cancel();
}

void ScriptBoardOps::Echo(const std::function<void()>& echo)
{
    const auto leds = ctx_.data.ScriptLEDDataArray;
    const auto motors = ctx_.data.ScriptMotorDataArray;
    echo();
    ctx_.data.ScriptLEDDataArray = leds;
    ctx_.data.ScriptMotorDataArray = motors;
}

ScriptBoardOps::~ScriptBoardOps()
{
    if (activeWaiter_ != nullptr)
        activeWaiter_->Cancel();
}

StoreWordResult ScriptBoardOps::StoreWord(const QByteArray& payload, const std::function<void(const QString&)>& echo)
{
    // The window that owns this may close while the board is awaited; the
    // wait holds only what outlives it.
    QPointer<ScriptBoardOps> self(this);
    ReplyFlags& flags = ctx_.flags;
    flags.AckReceived = false;
    flags.LastReplyWasNak = false;
    for (int failures = 0; failures < timings_.attempts && !flags.AckReceived;) {
        if (cancelled_)
            return StoreWordResult::Cancelled;
        if (!ctx_.board.SendToBoard(CMD_STORE_SCRIPT_WORD, Bytes(payload))) {
            // Nothing went out, so no answer can come: waiting would only stall.
            Status(SCRIPT_STORE_FAILED_TEXT);
            return StoreWordResult::NotSent;
        }
        Waiter waiter;
        activeWaiter_ = &waiter;
        const WaitResult waited = waiter.WaitUntil([&flags] { return flags.AckReceived; }, timings_.attempt);
        if (self == nullptr)
            return StoreWordResult::Cancelled;
        activeWaiter_ = nullptr;
        if (waited == WaitResult::Cancelled)
            return StoreWordResult::Cancelled;
        if (waited == WaitResult::TimedOut)
            ++failures;
    }
    if (!flags.AckReceived) {
        Status(SCRIPT_STORE_FAILED_TEXT);
        return StoreWordResult::NoAnswer;
    }
    // A NAK ends the wait like an ACK, but the board did not keep the word:
    // the user is told so instead of being shown it as stored.
    if (flags.LastReplyWasNak) {
        echo(QStringLiteral("REFUSED"));
        Status(SCRIPT_STORE_FAILED_TEXT);
        return StoreWordResult::Refused;
    }
    echo(QStringLiteral("STORED"));
    return StoreWordResult::Stored;
}

StoreWordResult ScriptBoardOps::StoreScriptWord32(std::uint32_t word)
{
    if (!busy_)
        cancelled_ = false;
    return StoreWord(ToBytes(WordBytes32(word, WordPlace::Store)), [this, word](const QString& prefix) {
        Echo([this, &prefix, word] { EchoScriptWord32(prefix, QString(), word, ctx_.data, console_); });
    });
}

StoreWordResult ScriptBoardOps::StoreScriptWord40(const Uint40& word)
{
    if (!busy_)
        cancelled_ = false;
    return StoreWord(ToBytes(WordBytes40(word, WordPlace::Store)), [this, word](const QString& prefix) {
        Echo([this, &prefix, word] { EchoScriptWord40(prefix, QString(), word, ctx_.data, console_); });
    });
}

StoreWordResult ScriptBoardOps::StoreScriptWord64(std::uint64_t word)
{
    if (!busy_)
        cancelled_ = false;
    return StoreWord(ToBytes(WordBytes64(word, WordPlace::Store)), [this, word](const QString& prefix) {
        Echo([this, &prefix, word] { EchoScriptWord64(prefix, QString(), word, ctx_.data, console_); });
    });
}

StoreWordResult ScriptBoardOps::StoreRecord(ScriptWordForm form, const QByteArray& record)
{
    if (record.size() != RecordSize(form))
        return StoreWordResult::Refused;
    switch (form) {
    case ScriptWordForm::Word32: return StoreScriptWord32(Word32FromBytes(Fixed<4>(record), WordPlace::Store));
    case ScriptWordForm::Word40: return StoreScriptWord40(Word40FromBytes(Fixed<5>(record), WordPlace::Store));
    default: return StoreScriptWord64(Word64FromBytes(Fixed<8>(record), WordPlace::Store));
    }
}

ScriptStoreResult ScriptBoardOps::StoreScript(ScriptWordForm form, const QList<QByteArray>& records)
{
    ScriptStoreResult result;
    result.total = static_cast<int>(records.size());
    if (busy_) {
        // A second store would clear the flag the first one waits for.
        result.outcome = ScriptStoreResult::Outcome::Busy;
        Line(QStringLiteral("Store Script is already running; this request was ignored"));
        return result;
    }
    busy_ = true;
    cancelled_ = false;
    QPointer<ScriptBoardOps> self(this);
    emit storeProgress(0, result.total);
    if (!SendScriptResetRequest()) {
        result.outcome = ScriptStoreResult::Outcome::Unreachable;
    } else {
        for (const QByteArray& record : records) {
            const StoreWordResult word = StoreRecord(form, record);
            if (self == nullptr)
                return result;
            if (word == StoreWordResult::Cancelled || cancelled_) {
                result.outcome = ScriptStoreResult::Outcome::Cancelled;
                break;
            }
            if (word == StoreWordResult::NotSent) {
                result.outcome = ScriptStoreResult::Outcome::Unreachable;
                break;
            }
            (word == StoreWordResult::Stored ? result.stored : result.failed) += 1;
            emit storeProgress(result.stored + result.failed, result.total);
        }
    }
    if (self == nullptr)
        return result;
    busy_ = false;
    ReportStore(result);
    return result;
}

void ScriptBoardOps::ReportStore(const ScriptStoreResult& result)
{
    const int sent = result.stored + result.failed;
    switch (result.outcome) {
    case ScriptStoreResult::Outcome::Done:
        if (result.failed == 0)
            Status(SCRIPT_STORED_TEXT);
        else
            Status(QStringLiteral("Script stored with errors: %1 of %2 words were not stored!")
                       .arg(result.failed)
                       .arg(result.total));
        break;
    case ScriptStoreResult::Outcome::Cancelled:
        Status(QStringLiteral("Store Script cancelled after %1 of %2 words").arg(sent).arg(result.total));
        break;
    case ScriptStoreResult::Outcome::Unreachable:
        Status(QStringLiteral("Store Script stopped after %1 of %2 words: the board cannot be reached")
                   .arg(sent)
                   .arg(result.total));
        break;
    case ScriptStoreResult::Outcome::Busy: break;
    }
}

}  // namespace qz

#pragma once

// The requests with which the PC resets, starts, halts, auto-starts,
// retrieves and stores the script a board keeps, and "Store Script" as a
// whole. Every request goes through BoardLink to the connected board (USB
// for fixture types 1 to 3, serial above); status texts and console lines go
// to the context's sink. Storing waits for the board's answer with the one
// wait helper, so the windows stay responsive; the wait can be cancelled.

#include "common/LedScriptInfo.h"
#include "common/Wait.h"
#include "scripts/BoardRequestContext.h"
#include "scripts/ScriptEditorProfile.h"
#include "scripts/SinkConsole.h"

#include <QByteArray>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>

#include <chrono>
#include <cstdint>
#include <functional>

namespace qz {

inline const QString SCRIPT_STORE_FAILED_TEXT = QStringLiteral("Unable to store script!");
inline const QString SCRIPT_STORED_TEXT = QStringLiteral("Script stored");
inline const QString SCRIPT_RETRIEVED_TEXT = QStringLiteral("Script Retrieved");

// How long a stored word waits for the board's ACK or NAK, and how often it
// is sent before it counts as failed.
struct ScriptStoreTimings {
    std::chrono::milliseconds attempt{2000};
    int attempts = 4;
};

enum class StoreWordResult {
    Stored,     // ACK
    Refused,    // NAK: the board answered but did not keep the word
    NoAnswer,   // no ACK or NAK after every attempt
    NotSent,    // the link could not send (no board, no open port)
    Cancelled,  // the wait was cancelled
};

struct ScriptStoreResult {
    enum class Outcome {
        Done,         // every word was sent; some may have failed
        Cancelled,    // stopped by Cancel()
        Unreachable,  // the link could not send: the rest was not tried
        Busy,         // a store was already running: nothing was sent
    };
    Outcome outcome = Outcome::Done;
    int total = 0;   // words of the script
    int stored = 0;  // words the board acknowledged
    int failed = 0;  // words refused or unanswered
};

class ScriptBoardOps : public QObject {
    Q_OBJECT
public:
    explicit ScriptBoardOps(const BoardRequestContext& context, QObject* parent = nullptr);
    // With the session's parts; a running wait ends when the program closes.
    explicit ScriptBoardOps(Session& session, QObject* parent = nullptr);
    ~ScriptBoardOps() override;

    void SetTimings(const ScriptStoreTimings& timings) { timings_ = timings; }

    // ---- single requests (false when the link could not send)
    bool SendScriptResetRequest();
    bool SendScriptReset();
    bool SendScriptStart();
    bool SendScriptHalt();
    bool SendScriptAutoStart(bool enable);
    bool SendScriptRetrieve();

    // ---- the "Script Action" items that are plain requests
    // "Reset Script": the reset request, then the reset.
    void ResetScript();
    // "Start Script": the reset request, then the start.
    void StartScript();
    // "Stop Script".
    void StopScript() { SendScriptHalt(); }

    // ---- storing
    StoreWordResult StoreScriptWord32(std::uint32_t word);
    StoreWordResult StoreScriptWord40(const Uint40& word);
    StoreWordResult StoreScriptWord64(std::uint64_t word);
    // "Store Script": the reset request, then every word (as a document's
    // WordRecords(WordPlace::Store) gives them) with the store of its form.
    // A failed word does not stop the rest; the status bar says at the end
    // whether all were stored.
    ScriptStoreResult StoreScript(ScriptWordForm form, const QList<QByteArray>& records);

    bool Busy() const { return busy_; }
    // Ends a running store (between words or inside the wait for an answer).
    void Cancel();

signals:
    // Words sent so far, of all the script's words.
    void storeProgress(int done, int total);

private:
    StoreWordResult StoreWord(const QByteArray& payload, const std::function<void(const QString&)>& echo);
    StoreWordResult StoreRecord(ScriptWordForm form, const QByteArray& record);
    // A one-byte request, its console line and (unless empty) its status text.
    bool Request(std::uint8_t command, std::uint8_t value, const QString& line, const QString& status);
    void Status(const QString& text);
    void Line(const QString& text);
    // Echoes a word through its form's decoder without disturbing the
    // editor's LED and motor settings the decoder writes into.
    void Echo(const std::function<void()>& echo);
    void ReportStore(const ScriptStoreResult& result);

    BoardRequestContext ctx_;
    SinkConsole console_;
    ScriptStoreTimings timings_;
    Waiter* activeWaiter_ = nullptr;
    bool busy_ = false;
    bool cancelled_ = false;
};

}  // namespace qz

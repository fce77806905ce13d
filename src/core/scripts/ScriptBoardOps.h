#pragma once

// The single requests with which the PC resets, starts, halts, auto-starts
// and retrieves the script a board keeps, each with its console line and
// status text, and the echo of a stored word. Every request goes through
// BoardLink to the connected board (USB for fixture types 1 to 3, serial
// above); nothing here waits. The operations that wait (storing,
// retrieving, the clock) are built on these.

#include "core/scripts/BoardRequestContext.h"
#include "core/scripts/ScriptEditorProfile.h"
#include "core/scripts/SinkConsole.h"

#include <QByteArray>
#include <QCoreApplication>
#include <QString>

#include <cstdint>

namespace qz {

inline QString ScriptStoreFailedText()
{
    return QCoreApplication::translate("qz::ScriptBoardOps", "Unable to store script!");
}
inline QString ScriptStoredText()
{
    return QCoreApplication::translate("qz::ScriptBoardOps", "Script stored");
}
inline QString ScriptRetrievedText()
{
    return QCoreApplication::translate("qz::ScriptBoardOps", "Script Retrieved");
}

// The bytes of one stored word of a form: 4, 5 or 8.
int StoredWordSize(ScriptWordForm form);

class ScriptBoardOps {
public:
    explicit ScriptBoardOps(const BoardRequestContext& context);

    // False when the link could not send.
    bool SendScriptResetRequest();
    bool SendScriptReset();
    bool SendScriptStart();
    bool SendScriptHalt();
    bool SendScriptAutoStart(bool enable);
    bool SendScriptRetrieve();

    // "Reset Script": the reset request, then the reset.
    bool ResetScript();
    // "Start Script": the reset request, then the start.
    bool StartScript();
    // "Stop Script".
    bool StopScript() { return SendScriptHalt(); }

    // Echoes a stored word (as a document's WordRecords(WordPlace::Store)
    // gives it) with its form's decoder, "STORED" or "REFUSED" as the
    // prefix, without disturbing the editor's LED and motor settings the
    // decoder writes into.
    void EchoStoredWord(ScriptWordForm form, const QByteArray& record, const QString& prefix);

private:
    // A one-byte request, its console line and (unless empty) its status text.
    bool Request(std::uint8_t command, std::uint8_t value, const QString& line, const QString& status);

    BoardRequestContext ctx_;
    SinkConsole console_;
};

}  // namespace qz

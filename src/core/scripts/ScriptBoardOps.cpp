/*
 * Builds each script request as a one-byte command sent through the board link and written to the
 * console, with a status text on the board panel where one is given. The two-step actions send the
 * reset request first and stop if that fails. EchoStoredWord decodes one stored word with its
 * form's decoder, then puts back the LED and motor arrays the decoder wrote into.
 */
#include "core/scripts/ScriptBoardOps.h"

#include "core/common/ProgramData.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/scripts/BoardOperation.h"
#include "core/scripts/ScriptWord.h"
#include "core/scripts/ScriptWord32.h"
#include "core/scripts/ScriptWord40.h"
#include "core/scripts/ScriptWord64.h"

#include <span>

#include <QCoreApplication>

namespace qz {

namespace {

// Views the first N bytes of a byte array as a fixed-size span; the array must hold at least N
// bytes, which EchoStoredWord checks before calling.
template <std::size_t N>
std::span<const std::uint8_t, N> Fixed(const QByteArray& bytes)
{
    return std::span<const std::uint8_t, N>(reinterpret_cast<const std::uint8_t*>(bytes.constData()), N);
}

}  // namespace

// Any form other than Word32 and Word40 counts as eight bytes.
int StoredWordSize(ScriptWordForm form)
{
    switch (form) {
    case ScriptWordForm::Word32: return 4;
    case ScriptWordForm::Word40: return 5;
    default: return 8;
    }
}

ScriptBoardOps::ScriptBoardOps(const BoardRequestContext& context) : ctx_(context), console_(context.texts) {}

bool ScriptBoardOps::Request(std::uint8_t command, std::uint8_t value, const QString& line, const QString& status)
{
    // The console line is written whether or not the send worked, and the status text is shown
    // either way too; only the return value tells a failed send.
    const bool sent = ctx_.board.SendToBoard(command, {value});
    ctx_.texts.AddConsoleLine(line);
    if (!status.isEmpty())
        ctx_.texts.ShowStatus(status, BOARD_STATUS_PANEL);
    return sent;
}

bool ScriptBoardOps::SendScriptResetRequest()
{
    return Request(CMD_RESET_SCRIPT, 0, QStringLiteral("Reset Script request"), QString());
}

bool ScriptBoardOps::SendScriptReset()
{
    return Request(CMD_RESET_SCRIPT, 0, QStringLiteral("Reset Script request"),
                   QCoreApplication::translate("qz::ScriptBoardOps", "Script Reset"));
}

bool ScriptBoardOps::SendScriptStart()
{
    return Request(CMD_START_SCRIPT, 0, QStringLiteral("Start Script request"),
                   QCoreApplication::translate("qz::ScriptBoardOps", "Script Started"));
}

bool ScriptBoardOps::SendScriptHalt()
{
    return Request(CMD_HALT_SCRIPT, 0, QStringLiteral("Halt Script request"),
                   QCoreApplication::translate("qz::ScriptBoardOps", "Script Stopped"));
}

bool ScriptBoardOps::SendScriptAutoStart(bool enable)
{
    return Request(CMD_SCRIPT_AUTO_START, enable ? 1 : 0, QStringLiteral("Auto Start Script request"),
                   enable ? QCoreApplication::translate("qz::ScriptBoardOps", "Auto Start is ENABLED")
                          : QCoreApplication::translate("qz::ScriptBoardOps", "Auto Start is DISABLED"));
}

bool ScriptBoardOps::SendScriptRetrieve()
{
    return Request(CMD_RETRIEVE_SCRIPT, 0, QStringLiteral("Retrieve Script request"), QString());
}

bool ScriptBoardOps::ResetScript()
{
    // && stops at a failed reset request, so no second command goes out.
    return SendScriptResetRequest() && SendScriptReset();
}

bool ScriptBoardOps::StartScript()
{
    return SendScriptResetRequest() && SendScriptStart();
}

void ScriptBoardOps::EchoStoredWord(ScriptWordForm form, const QByteArray& record, const QString& prefix)
{
    // A record of the wrong size for its form is skipped without any echo, e.g. a 5-byte record
    // given as Word32.
    if (record.size() != StoredWordSize(form))
        return;
    // Copies taken before decoding and written back after it, so echoing a word leaves the
    // editor's LED and motor settings as they were.
    const auto leds = ctx_.data.ScriptLEDDataArray;
    const auto motors = ctx_.data.ScriptMotorDataArray;
    switch (form) {
    case ScriptWordForm::Word32:
        EchoScriptWord32(prefix, QString(), Word32FromBytes(Fixed<4>(record), WordPlace::Store), ctx_.data, console_);
        break;
    case ScriptWordForm::Word40:
        EchoScriptWord40(prefix, QString(), Word40FromBytes(Fixed<5>(record), WordPlace::Store), ctx_.data, console_);
        break;
    default:
        EchoScriptWord64(prefix, QString(), Word64FromBytes(Fixed<8>(record), WordPlace::Store), ctx_.data, console_);
        break;
    }
    ctx_.data.ScriptLEDDataArray = leds;
    ctx_.data.ScriptMotorDataArray = motors;
}

}  // namespace qz

/*
 * Carries out the command window's actions by building small payloads and handing each one to a
 * single CommandSender, so the same code can send through a BoardLink (via BoardSender) or through
 * any other function given in its place. A memory dump request resets the shared MemoryDumpState
 * before it goes out, and DisplayScript later reads that state's script buffer once replies have
 * filled it. A typed serial number is checked for format before sending. Drawing a number from the
 * list first needs a connected model, and the typed path is then used to send it.
 */
#include "core/diagnostics/DebugCommands.h"

#include "core/common/LogFile.h"
#include "core/diagnostics/MemoryDumpRequest.h"
#include "core/diagnostics/SerialNumberList.h"
#include "core/diagnostics/SerialNumberText.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/models/ModelTraits.h"

#include <algorithm>

#include <QCoreApplication>

namespace qz {

namespace {

// SimpleCommandInfo searches this table by its which field, so each SimpleDebugCommand enumerator
// needs a row here; the order of the rows does not matter to the lookup.
constexpr std::array<SimpleDebugCommandInfo, 5> kSimpleCommands{{
    {SimpleDebugCommand::SystemReset, "btnSysReset", QT_TRANSLATE_NOOP("qz::DebugCommands", "System RESET"),
     CMD_SYSTEM_RESET},
    {SimpleDebugCommand::BTModUpdate, "btnBTUpdate", QT_TRANSLATE_NOOP("qz::DebugCommands", "BT Mod UPDATE"),
     CMD_BT_MODULE_UPDATE},
    {SimpleDebugCommand::Test1, "btnTest1", QT_TRANSLATE_NOOP("qz::DebugCommands", "Test #1"), CMD_TEST_1},
    {SimpleDebugCommand::Test2, "btnTest2", QT_TRANSLATE_NOOP("qz::DebugCommands", "Test #2"), CMD_TEST_2},
    {SimpleDebugCommand::Test3, "btnTest3", QT_TRANSLATE_NOOP("qz::DebugCommands", "Test #3"), CMD_TEST_3},
}};

}  // namespace

CommandSender BoardSender(BoardLink& board)
{
    // The lambda captures the board by reference, so the BoardLink must outlive every copy of the
    // returned sender.
    return [&board](std::uint8_t command, std::span<const std::uint8_t> payload) {
        return board.SendToBoard(command, payload);
    };
}

const SimpleDebugCommandInfo& SimpleCommandInfo(SimpleDebugCommand which)
{
    // Precondition: which has a row in kSimpleCommands, since the find_if result is dereferenced
    // without being compared to end.
    return *std::find_if(kSimpleCommands.begin(), kSimpleCommands.end(),
                         [which](const SimpleDebugCommandInfo& info) { return info.which == which; });
}

DebugCommands::DebugCommands(CommandSender send, const DeviceStatus& status, MemoryDumpState& dump, Console& console,
                             LogFile* log)
    : send_(std::move(send)), status_(status), dump_(dump), console_(console), log_(log)
{
}

void DebugCommands::Line(const QString& text)
{
    console_.AddConsoleLine(text, ConsoleColour::Black);
}

bool DebugCommands::SendDebugCommand(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    return send_(command, payload);
}

bool DebugCommands::SendSimpleCommand(SimpleDebugCommand which)
{
    // The simple commands differ only by their code; each one carries the same single byte 0.
    const std::uint8_t payload[] = {0};
    return SendDebugCommand(SimpleCommandInfo(which).code, payload);
}

bool DebugCommands::FlashTest(MemorySource source)
{
    // The payload is MemorySource's underlying value, so the enum's order decides the byte the
    // board receives.
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(source)};
    return SendDebugCommand(CMD_FLASH_TEST, payload);
}

bool DebugCommands::ToggleMotorMask()
{
    // The mask is flipped before sending and stays flipped even when the send returns false, so
    // the console line reports the local state, not what the board took.
    motorOnMask_ = !motorOnMask_;
    const std::uint8_t payload[] = {static_cast<std::uint8_t>(motorOnMask_ ? 1 : 0)};
    const bool sent = SendDebugCommand(CMD_MOTOR_MASK, payload);
    Line(QStringLiteral("Motor Mask is ") + (motorOnMask_ ? QStringLiteral("ON") : QStringLiteral("OFF")));
    return sent;
}

bool DebugCommands::RequestMemoryDump(MemorySource source, int startIndex)
{
    // Reset first, so the replies to this request fill a state cleared for this source.
    dump_.Start(source);
    // For example, start index 0x10 on a script dump for a model whose script area base is 0x1000
    // gives address 0x1010; other sources use base 0.
    const MemoryDumpRequest request = MakeMemoryDumpRequest(source, startIndex, status_.Fixture());
    Line(FlashIndexLine(request.address));
    return SendDebugCommand(CMD_MEMORY_DUMP, request.payload);
}

void DebugCommands::DisplayScript()
{
    // Models whose traits do not set scriptDumpListing print nothing, not even an empty listing.
    if (!ModelTraits::Of(status_.Fixture()).scriptDumpListing)
        return;
    // At most MemoryMaxDmpCnt_SCRIPT bytes are listed, fewer if the buffer is shorter;
    // ScriptEntryLines drops any incomplete trailing entry.
    const std::size_t bytes =
        std::min<std::size_t>(dump_.MemoryDmpBuf_SCRIPT.size(), MemoryDumpState::MemoryMaxDmpCnt_SCRIPT);
    for (const QString& line : ScriptEntryLines(std::span(dump_.MemoryDmpBuf_SCRIPT.data(), bytes))) {
        // Each line goes to the log when one was given, and always to the console.
        if (log_ != nullptr)
            log_->WriteLine(line);
        Line(line);
    }
}

SetSerialNumberResult DebugCommands::SetSerialNumber(const QString& text)
{
    SetSerialNumberResult result;
    // The typed text is kept in the result even when it is refused, so the caller can show what
    // was rejected.
    result.serialNumber = text;
    const auto payload = SerialNumberPayload(text);
    // With no payload for the text, nothing is sent and sent stays false.
    if (!payload) {
        result.error = SerialNumberFormatError();
        return result;
    }
    result.sent = SendDebugCommand(CMD_SET_SERIAL_NUMBER, *payload);
    return result;
}

SetSerialNumberResult DebugCommands::SetSerialNumberFromList(SerialNumberList& list, const QDateTime& now,
                                                             const QLocale& locale)
{
    // Without a board there is no model to draw for, and a drawn number
    // would be used up for nothing.
    const QString section = SerialNumberSection(status_.Fixture());
    // An empty section means no model is connected; returning before Draw keeps a number from
    // being consumed.
    if (section.isEmpty()) {
        SetSerialNumberResult result;
        result.error = QCoreApplication::translate("qz::DebugCommands", "No Device is connected");
        return result;
    }
    const QString record = AssignmentRecord(status_, now, locale);
    // Draw saves the assignment to the list before it returns a number, so a number drawn here
    // counts as used even if the send below fails.
    const DrawnSerialNumber drawn = list.Draw(section, record);
    if (!drawn.ok) {
        SetSerialNumberResult result;
        result.error = drawn.error;
        return result;
    }
    // The assignment line is printed before sending, so the drawn number is shown even when
    // nothing goes out.
    Line(AssignmentConsoleLine(drawn.serialNumber, record));
    // Goes through the typed path, so the drawn number passes the same payload check and ends up
    // as the result's serialNumber.
    return SetSerialNumber(drawn.serialNumber);
}

}  // namespace qz

#pragma once

// What the command window's buttons do, without the window: the service
// commands, the motor mask, memory dump requests and the script view of a
// dump, and setting a board's serial number (typed, or drawn from the shared
// list). Commands go to the connected board by the board link's rules; no
// reply is awaited.

#include "core/common/Console.h"
#include "core/common/DeviceStatus.h"
#include "core/link/MemoryDump.h"

#include <QDateTime>
#include <QLocale>
#include <QString>

#include <array>
#include <cstdint>
#include <functional>
#include <span>

namespace qz {

class BoardLink;
class LogFile;
class SerialNumberList;

// Sends one framed command to the connected board; false when nothing went out.
using CommandSender = std::function<bool(std::uint8_t command, std::span<const std::uint8_t> payload)>;
CommandSender BoardSender(BoardLink& board);

enum class SimpleDebugCommand { SystemReset, BTModUpdate, Test1, Test2, Test3 };

struct SimpleDebugCommandInfo {
    SimpleDebugCommand which;
    const char* name;     // the button's name
    const char* caption;  // the button's text
    std::uint8_t code;    // sent with one payload byte 0
};
const SimpleDebugCommandInfo& SimpleCommandInfo(SimpleDebugCommand which);

struct SetSerialNumberResult {
    bool sent = false;
    QString serialNumber;  // what was sent or drawn
    QString error;         // the error box text, empty when none
};

class DebugCommands {
public:
    DebugCommands(CommandSender send, const DeviceStatus& status, MemoryDumpState& dump, Console& console,
                  LogFile* log = nullptr);

    bool SendDebugCommand(std::uint8_t command, std::span<const std::uint8_t> payload);
    bool SendSimpleCommand(SimpleDebugCommand which);
    // "Flash Test": the source's index (0 to 3) as the payload.
    bool FlashTest(MemorySource source);

    // Inverts the mask, sends it and says "Motor Mask is ON" / "OFF".
    bool ToggleMotorMask();
    bool MotorOnMask() const { return motorOnMask_; }

    // Resets the dump state, prints the "FlashIndex = " line and sends F9.
    bool RequestMemoryDump(MemorySource source, int startIndex);
    // The script entries of a script area dump (Glenk Controller II only),
    // on the console and in the log.
    void DisplayScript();

    // "Set S/N" with the edit's text.
    SetSerialNumberResult SetSerialNumber(const QString& text);
    // "Set S/N" with "S/N fm Database": draws the connected model's next
    // number (consumed whether or not the board takes it) and sends it.
    SetSerialNumberResult SetSerialNumberFromList(SerialNumberList& list, const QDateTime& now, const QLocale& locale);

private:
    void Line(const QString& text);

    CommandSender send_;
    const DeviceStatus& status_;
    MemoryDumpState& dump_;
    Console& console_;
    LogFile* log_;
    bool motorOnMask_ = false;
};

}  // namespace qz

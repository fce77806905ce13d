/*
 * Sends the LED driver window's requests only to the USB board in the connected slot, through
 * BoardLink::SendToSlot, and gives the user a reason when nothing went out. UpdateStatus and
 * LedTest differ only in command code and their one payload byte.
 */
#include "core/diagnostics/LedDriverCommands.h"

#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"

#include <QCoreApplication>

namespace qz {

bool LedDriverCommands::SendLP55xxCommand(std::uint8_t command, std::span<const std::uint8_t> payload)
{
    const int slot = hid_.ConnectedSlot();
    // A slot below 1 counts as no USB board: nothing is sent and false is returned.
    if (slot < 1)
        return false;
    return board_.SendToSlot(slot, command, payload);
}

QString LedDriverCommands::NotSentText(const DeviceStatus& status)
{
    const FixtureType type = status.Fixture();
    // A fixture type above MaxHidFixtureType is a serial model; FixtureType::None falls through to
    // the no-board text.
    if (type != FixtureType::None && Ord(type) > MaxHidFixtureType)
        return QCoreApplication::translate(
            "qz::LedDriverCommands", "The LED driver status is read from USB boards only; the connected board uses a "
                                     "serial port. Nothing was sent.");
    return QCoreApplication::translate("qz::LedDriverCommands", "No USB board is connected: nothing was sent.");
}

bool LedDriverCommands::UpdateStatus()
{
    const std::uint8_t payload[] = {LED_DRIVER_STATUS_PAYLOAD};
    return SendLP55xxCommand(CMD_LED_DRIVER_STATUS, payload);
}

bool LedDriverCommands::LedTest()
{
    const std::uint8_t payload[] = {LED_DRIVER_TEST_PAYLOAD};
    return SendLP55xxCommand(CMD_LED_DRIVER_TEST, payload);
}

}  // namespace qz

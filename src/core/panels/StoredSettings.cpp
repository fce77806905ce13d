/*
 * Turns each stored-settings menu action into one command with a single payload byte and returns
 * whether it went out. LED commands and the status LED go to the board itself; motor commands go
 * to the panel's model through SendToFixture. The two auto-start toggles also write a console line
 * and a status text on the second status panel.
 */
#include "core/panels/StoredSettings.h"

#include "core/link/CommandCodes.h"
#include "core/panels/PanelPorts.h"

#include <array>

#include <QCoreApplication>

namespace qz {

namespace {

constexpr StatusPanel STATUS_PANEL = StatusPanel::Second;

// 1 for on and 0 for off; the store and retrieve commands always send 0.
std::array<std::uint8_t, 1> Flag(bool on)
{
    return {static_cast<std::uint8_t>(on ? 1 : 0)};
}

}  // namespace

StoredSettings::StoredSettings(FixtureType model, PanelPorts& ports) : model_(model), ports_(ports) {}

bool StoredSettings::StoreLEDs()
{
    return ports_.SendToBoard(CMD_STORE_LEDS, Flag(false));
}

bool StoredSettings::RetrieveLEDs()
{
    return ports_.SendToBoard(CMD_RETRIEVE_LEDS, Flag(false));
}

bool StoredSettings::StoreMotors()
{
    return ports_.SendToFixture(model_, CMD_STORE_MOTORS, Flag(false));
}

bool StoredSettings::RetrieveMotors()
{
    return ports_.SendToFixture(model_, CMD_RETRIEVE_MOTORS, Flag(false));
}

bool StoredSettings::LEDsAutoStart(bool enable)
{
    // The result is kept and returned only after the messages, so the console line and the status
    // text for the new setting appear even when the send failed.
    const bool sent = ports_.SendToBoard(CMD_LEDS_AUTO_START, Flag(enable));
    ports_.AddConsoleLine(QStringLiteral("Auto Start LEDs request"));
    ports_.ShowStatus(enable ? QCoreApplication::translate("qz::StoredSettings", "LEDS Auto Start is ENABLED")
                             : QCoreApplication::translate("qz::StoredSettings", "LEDs Auto Start is DISABLED"),
                      STATUS_PANEL);
    return sent;
}

bool StoredSettings::MotorAutoStart(bool enable)
{
    const bool sent = ports_.SendToFixture(model_, CMD_MOTOR_AUTO_START, Flag(enable));
    ports_.AddConsoleLine(QStringLiteral("Auto Start Motor request"));
    ports_.ShowStatus(enable ? QCoreApplication::translate("qz::StoredSettings", "Motor Auto Start is ENABLED")
                             : QCoreApplication::translate("qz::StoredSettings", "Motor Auto Start is DISABLED"),
                      STATUS_PANEL);
    return sent;
}

bool StoredSettings::StatusLED(bool on)
{
    return ports_.SendToBoard(CMD_STATUS_LED, Flag(on));
}

}  // namespace qz

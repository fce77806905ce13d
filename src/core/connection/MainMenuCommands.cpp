/*
 * Holds the main window's board commands. Each checks the board in service through DeviceStatus,
 * then sends through BoardLink, either over the serial link or to the current USB slot, and
 * returns a UserNotice. An empty notice (Kind::None) means the window shows nothing.
 */
#include "core/connection/MainMenuCommands.h"

#include "core/common/DeviceStatus.h"
#include "core/connection/Connection.h"
#include "core/link/BoardLink.h"
#include "core/link/CommandCodes.h"
#include "core/link/HidLink.h"
#include "core/link/ReplyInterpreter.h"

#include <QCoreApplication>

namespace qz {

namespace {

QString NoDeviceText()
{
    return QCoreApplication::translate("qz::MainMenuCommands", "No Device is connected");
}
QString DeviceDisconnectedText()
{
    return QCoreApplication::translate("qz::MainMenuCommands", "Device was disconnected, please reconnect!");
}

}  // namespace

MainMenuCommands::MainMenuCommands(DeviceStatus& status, HidLink& hid, BoardLink& board, Connection& connection)
    : status_(status), hid_(hid), board_(board), connection_(connection)
{
}

UserNotice MainMenuCommands::ApiLevelMenu() const
{
    if (status_.Fixture() == FixtureType::None)
        return {UserNotice::Kind::Error, NoDeviceText()};
    return {UserNotice::Kind::Information, status_.FirmwareApiText()};
}

UserNotice MainMenuCommands::FactoryResetMenu()
{
    const FixtureType type = status_.Fixture();
    if (type == FixtureType::None)
        return {UserNotice::Kind::Error, NoDeviceText()};
    // Fixture types above MaxHidFixtureType are serial boards, so the reset goes over the serial
    // link with payload 0 and needs no slot check.
    if (Ord(type) > MaxHidFixtureType) {
        board_.SendSerial(CMD_FACTORY_RESET, {0});
        return {};
    }
    const int slot = status_.CurrentHIDIndex();
    // A null HID device for the current slot means the board was unplugged while it was still
    // recorded as in service.
    if (hid_.HidDevices(slot) == nullptr)
        return {UserNotice::Kind::Error, DeviceDisconnectedText()};
    board_.SendToSlot(slot, CMD_FACTORY_RESET, {0});
    return {};
}

UserNotice MainMenuCommands::FirmwareUpgradeMenu(const std::function<bool(const QString&)>& confirm)
{
    const FixtureType type = status_.Fixture();
    if (type == FixtureType::None)
        return {UserNotice::Kind::Error, QCoreApplication::translate("qz::MainMenuCommands", "No Device is connecete")};
    if (Ord(type) > MaxHidFixtureType)
        return {
            UserNotice::Kind::Error,
            QCoreApplication::translate("qz::MainMenuCommands", "Firmware upgrade of RS232 devices is not allowed!")};
    // Declining returns an empty notice, and the slot is checked only after the user has agreed.
    if (!confirm(QCoreApplication::translate("qz::MainMenuCommands",
                                             "This will place the Device Controller in the Firmware Update mode")))
        return {};
    const int slot = status_.CurrentHIDIndex();
    if (hid_.HidDevices(slot) == nullptr)
        return {UserNotice::Kind::Error, DeviceDisconnectedText()};
    board_.SendToSlot(slot, CMD_ENTER_FIRMWARE_UPDATE, {0});
    return {};
}

void MainMenuCommands::TestMenu()
{
    // This is called before the request is sent, so the replies chain the serial-number, firmware,
    // API-level and status requests again.
    connection_.ExpectIdentityReread();
    // The request goes over the serial link whatever kind of board is in service.
    board_.SendSerial(CMD_CONNECTION_REQUEST, {0});
    connection_.AddConsoleLine(QStringLiteral("BoardID"));
}

}  // namespace qz

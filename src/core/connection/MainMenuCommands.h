#pragma once

// The main window's own board commands ("API Level", "Factory Reset",
// "Firmware Upgrade", "Test"). Each sends what it must and returns what the
// window has to show; the window only shows it.

#include <QString>

#include <functional>

namespace qz {

class BoardLink;
class Connection;
class DeviceStatus;
class HidLink;

// What a menu command asks the window to show.
struct UserNotice {
    enum class Kind { None, Information, Error };
    Kind kind = Kind::None;
    QString text;
};

class MainMenuCommands {
public:
    // `connection` takes the "BoardID" line and the identity "Test" reads again.
    MainMenuCommands(DeviceStatus& status, HidLink& hid, BoardLink& board, Connection& connection);

    UserNotice ApiLevelMenu() const;
    UserNotice FactoryResetMenu();
    // `confirm` shows the confirmation box and says whether OK was chosen.
    UserNotice FirmwareUpgradeMenu(const std::function<bool(const QString&)>& confirm);
    // The connection request over the serial link (whatever is connected);
    // the replies read the board's identity again.
    void TestMenu();

private:
    DeviceStatus& status_;
    HidLink& hid_;
    BoardLink& board_;
    Connection& connection_;
};

}  // namespace qz

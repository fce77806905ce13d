#pragma once

// The board that `zorvel flash` upgrades when it is reached through the USB
// link: a Session hosted without windows (status texts on stderr when asked
// for), and the upgrade's view of its link.

#include "FlashCommand.h"
#include "connection/ConnectionHost.h"
#include "connection/Session.h"
#include "firmware/HidUpgradeLink.h"

#include <QTextStream>

#include <chrono>
#include <functional>
#include <memory>

namespace qz {
class HidBackend;
class KnownDevices;
}  // namespace qz

namespace qz::cli {

struct UsbFlashOptions {
    QString programDir;                                // where the settings file is looked for first
    QString userConfigDir;                             // and then here
    QString sharedSettingsDir;                         // the shipped settings of an installed program
    std::function<void(KnownDevices&)> afterSettings;  // a simulated model makes itself known
    ConnectionTimings timings;
    std::chrono::milliseconds hotplugInterval = HidLink::DEFAULT_HOTPLUG_INTERVAL;
    // How long a board may take to answer its connection handshake.
    std::chrono::milliseconds readyTimeout{10000};
    bool statusLines = false;  // the connection's status texts on stderr
};

class UsbFlashTarget : public FlashTarget, public ConnectionHost {
public:
    UsbFlashTarget(std::shared_ptr<HidBackend> backend, QTextStream& err, UsbFlashOptions options);
    ~UsbFlashTarget() override;

    // Reads the settings, starts the link and waits until the board has
    // answered its connection handshake, or its bootloader is there.
    bool Start(QString* error);

    UpgradeLink& Link() override { return link_; }
    RxRing& Ring() override { return session_.ring; }

    // ConnectionHost: no windows here.
    void SbarInfoMsg(const QString& text, int panel) override;
    void AddConsoleLine(const QString& text) override;
    void SetStatusBarTwoPanels(bool) override {}
    void ShowCommandWindow() override {}
    void OpenModelWindows(int, TFixtureType) override {}
    void CloseSlotWindows(int) override {}
    void ShowUpgradeWindow() override {}
    void CloseUpgradeWindow() override {}
    void ShowNoBoard(const QString&) override {}

private:
    std::shared_ptr<HidBackend> backend_;
    QTextStream& err_;
    UsbFlashOptions options_;
    Session session_;
    HidUpgradeLink link_;
};

}  // namespace qz::cli

#pragma once

// The board that `zorvel flash` upgrades when it is reached through the USB
// link: a Session hosted without windows (status texts on stderr when asked
// for), the choice of the board among those attached, and the upgrade's view
// of its link.

#include "cli/FlashCommand.h"
#include "core/connection/Session.h"
#include "core/firmware/HidUpgradeLink.h"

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
    ConnectionTimings timings = FlashTimings();
    std::chrono::milliseconds hotplugInterval = HidLink::DEFAULT_HOTPLUG_INTERVAL;
    // How long a board may take to answer its connection handshake.
    std::chrono::milliseconds readyTimeout{10000};
    bool statusLines = false;  // the connection's status texts on stderr
    UpgradeTimeouts upgradeTimeouts;
    int usbSlot = FlashRequest::ANY_SLOT;

    // The program's timings with a quicker poll: a command line waits for
    // nothing else.
    static ConnectionTimings FlashTimings();
};

class UsbFlashTarget : public FlashTarget {
public:
    UsbFlashTarget(std::shared_ptr<HidBackend> backend, QTextStream& err, UsbFlashOptions options);
    ~UsbFlashTarget() override;

    // Reads the settings, starts the link and picks the board: the one in
    // the chosen slot, or the only one attached. False with the problem
    // (nothing attached, several and none chosen, the chosen slot empty).
    bool Start(FlashProblem* problem);

    UpgradeLink& Link() override { return link_; }
    RxRing& Ring() override { return session_.ring; }
    // The board's handshake (it is restarted only once in service), or its
    // bootloader.
    std::unique_ptr<Operation> Ready() override;
    void OnBootloaderLeft(std::function<void()> left) override { bootloaderLeft_ = std::move(left); }
    UpgradeTimeouts Timeouts() const override { return options_.upgradeTimeouts; }

private:
    // The connection's texts, on stderr when asked for.
    void ShowStatusLine(const QString& text);

    // "slot 2 (Quarn Controller 2)", "the bootloader (slot 0)".
    QStringList PresentBoards() const;
    bool SlotInService(int slot) const;

    std::shared_ptr<HidBackend> backend_;
    QTextStream& err_;
    UsbFlashOptions options_;
    Session session_;
    HidUpgradeLink link_;
    int slot_ = FlashRequest::ANY_SLOT;
    std::function<void()> bootloaderLeft_;
};

}  // namespace qz::cli

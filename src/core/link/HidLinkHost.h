#pragma once

// What the USB link needs from whoever hosts it (the connection, a test).
// The link decides what happens on arrival, unplug and device change; the
// host carries it out on its connection state and tells its observers.

#include "core/common/StatusPanel.h"

#include <QString>

namespace qz {

class HidLinkHost {
public:
    virtual ~HidLinkHost() = default;

    // A status text; the main window also copies it to the command window's
    // console.
    virtual void ShowStatus(const QString& text, StatusPanel panel) = 0;
    // Status bar in two-panel mode (true) or single-text mode (false).
    virtual void SetStatusBarTwoPanels(bool twoPanels) = 0;
    // Enables the connection poll (a present device is not yet in service,
    // or one just left).
    virtual void EnableConnectionPoll() = 0;
    // Clears the handshake reply flags for board type, serial number,
    // firmware version and device status (the API-level flag stays).
    virtual void ClearHandshakeFlags() = 0;
    // The slot's board (named as in the known-device table) was unplugged.
    virtual void SlotBoardLeft(int slot, const QString& name) = 0;
    // The bootloader was unplugged.
    virtual void BootloaderLeft() = 0;
};

}  // namespace qz

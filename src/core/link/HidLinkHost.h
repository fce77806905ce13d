#pragma once

// What the USB link needs from whoever hosts it (the main window, the
// command-line tool, a test). The link decides what happens on arrival,
// unplug and device change; the host only carries it out on its windows and
// its connection state.

#include <QString>

namespace qz {

class HidLinkHost {
public:
    virtual ~HidLinkHost() = default;

    // A status text: panel < 0 is the single text (or the first panel in
    // two-panel mode), panel >= 0 that panel. The main window also copies it
    // to the command window's console.
    virtual void SbarInfoMsg(const QString& text, int panel) = 0;
    // Status bar in two-panel mode (true) or single-text mode (false).
    virtual void SetStatusBarTwoPanels(bool twoPanels) = 0;
    // Enables the connection poll (a present device is not yet in service,
    // or one just left).
    virtual void EnableConnectionPoll() = 0;
    // Clears the handshake reply flags for board type, serial number,
    // firmware version and device status (the API-level flag stays).
    virtual void ClearHandshakeFlags() = 0;
    // The slot's board is gone: close its control panel and then, if open,
    // its script editor.
    virtual void CloseSlotWindows(int slot) = 0;
    // The bootloader is gone: close the firmware upgrade window.
    virtual void CloseUpgradeWindow() = 0;
};

}  // namespace qz
